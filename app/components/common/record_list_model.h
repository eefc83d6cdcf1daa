#pragma once

#include <QAbstractListModel>
#include <functional>
#include <vector>

namespace quillmere {

// The rows of a list: the loaded records themselves, kept once. A painting delegate reads the record of a
// row through record(); the display text of a row (what assistive tools read) comes from `describe`.
template <typename Record>
class RecordListModel final : public QAbstractListModel {
public:
    using Describe = std::function<QString(const Record& record)>;

    explicit RecordListModel(Describe describe, QObject* parent = nullptr)
        : QAbstractListModel(parent)
        , m_describe(std::move(describe)) {}

    void setRecords(std::vector<Record> records) {
        beginResetModel();
        m_records = std::move(records);
        endResetModel();
    }

    const std::vector<Record>& records() const { return m_records; }
    const Record& record(int row) const { return m_records.at(std::size_t(row)); }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override {
        return parent.isValid() ? 0 : int(m_records.size());
    }

    QVariant data(const QModelIndex& index, int role) const override {
        if (!index.isValid() || index.row() >= rowCount())
            return {};
        if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole)
            return m_describe(record(index.row()));
        return {};
    }

    // The record shown in `index`, for delegates that know the record type of their list.
    static const Record& recordAt(const QModelIndex& index) {
        return static_cast<const RecordListModel<Record>*>(index.model())->record(index.row());
    }

private:
    Describe m_describe;
    std::vector<Record> m_records;
};

} // namespace quillmere
