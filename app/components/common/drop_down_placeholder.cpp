#include "components/common/drop_down_placeholder.h"

#include <QComboBox>
#include <QVBoxLayout>

namespace quillmere {

DropDownPlaceholder::DropDownPlaceholder(const QString& hint, QWidget* parent)
    : QWidget(parent)
    , m_list(new QComboBox(this)) {
    m_list->setObjectName(QStringLiteral("dropDownPlaceholderList"));
    m_list->setAccessibleName(hint);
    m_list->setFrame(false);
    m_list->setFixedHeight(boxHeight);
    m_list->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_list->setPlaceholderText(hint);
    m_list->addItem(QString());
    m_list->setCurrentIndex(-1);
    // The empty entry is there to be seen, not chosen: the list keeps showing the hint.
    connect(m_list, &QComboBox::activated, m_list, [list = m_list] { list->setCurrentIndex(-1); });

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_list, 0, Qt::AlignVCenter);
}

} // namespace quillmere
