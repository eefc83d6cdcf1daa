/*
 * Checks two shared form components as a user sees them on screen. InstructionParagraph must wrap
 * a long text within a narrow page and keep its font size and colour. DropDownPlaceholder must
 * show its hint in a frameless, vertically centred list whose single entry can be chosen without
 * changing the selection. Each test shows its widget and waits for it to be exposed before
 * measuring, because sizes and layout settle only after the first show.
 */
#include "components/common/drop_down_placeholder.h"
#include "components/common/instruction_paragraph.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QVBoxLayout>
#include <QtTest>

using namespace quillmere;

class CommonComponentsTest : public QObject {
    Q_OBJECT

private slots:
    // The 220 px page is far narrower than the sentence, so the paragraph must report
    // height-for-width and be laid out at least three lines tall rather than clipping the text to
    // one line.
    void longGuidanceWrapsInsteadOfBeingCutOff() {
        QWidget page;
        page.resize(220, 400);
        auto* layout = new QVBoxLayout(&page);
        const QString text =
            QStringLiteral("Curriculum bible objectives and outcomes, written so that every servant "
                           "knows what the children take home from the lessons of this grade");
        auto* paragraph = new InstructionParagraph(text, &page);
        layout->addWidget(paragraph);
        layout->addStretch();
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));

        QCOMPARE(paragraph->text(), text);
        QCOMPARE(paragraph->font().pixelSize(), 13);
        QCOMPARE(paragraph->palette().color(QPalette::WindowText).rgba(), 0x8D0D0D1Du);
        QVERIFY(paragraph->width() <= 220);
        QVERIFY(paragraph->hasHeightForWidth());
        const int wrappedHeight = paragraph->heightForWidth(paragraph->width());
        QVERIFY(wrappedHeight >= 3 * QFontMetrics(paragraph->font()).lineSpacing());
        QVERIFY(paragraph->height() >= wrappedHeight);
    }

    void placeholderShowsItsHintAndChoosingChangesNothing() {
        DropDownPlaceholder placeholder(QStringLiteral("Choose a curriculum"));
        placeholder.resize(400, 200);
        placeholder.show();
        QVERIFY(QTest::qWaitForWindowExposed(&placeholder));
        QComboBox& list = placeholder.list();

        // The list holds one empty item but keeps current index -1, so the placeholder text is
        // what is displayed.
        QCOMPARE(list.height(), 50);
        QCOMPARE(list.placeholderText(), QStringLiteral("Choose a curriculum"));
        QCOMPARE(list.currentIndex(), -1);
        QCOMPARE(list.count(), 1);
        QCOMPARE(list.itemText(0), QString());
        QVERIFY(!list.hasFrame());
        // A tolerance of 1 px allows for rounding when an odd height difference is split between
        // top and bottom.
        QVERIFY(qAbs(list.geometry().center().y() - placeholder.rect().center().y()) <= 1);

        list.showPopup();
        QAbstractItemView* view = list.view();
        QTRY_VERIFY(view->isVisible());
        // Clicking the only, empty item closes the popup but must leave the index at -1, so the
        // hint stays shown.
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {},
                          view->visualRect(list.model()->index(0, 0)).center());

        QTRY_VERIFY(!view->isVisible());
        QCOMPARE(list.currentIndex(), -1);
        QCOMPARE(list.currentText(), QString());
        QCOMPARE(list.placeholderText(), QStringLiteral("Choose a curriculum"));
    }
};

QTEST_MAIN(CommonComponentsTest)
#include "common_components_test.moc"
