// No box of a document window lies over another: a key box drawn over the
// number beside it hid part of that number ("XT4▢23456"). Rows that share a
// border pixel do not count.
#include <QComboBox>
#include <QDateTimeEdit>
#include <QLineEdit>
#include <QPlainTextEdit>

#include "documentwindows.h"
#include "documents/carnets/AVIS.h"
#include "documents/carnets/KARNETANIM.h"
#include "documents/carnets/YDTASIMASOZLESMESI.h"
#include "documents/cmr/CMR.h"

namespace {

class DocumentLayouts : public DocumentWindows {
protected:
    // Pairs of named boxes of one window that overlap, as "A/B".
    static QStringList overlaps(const ui::Form* f) {
        QList<const QWidget*> boxes;
        for (const QWidget* w : f->findChildren<QWidget*>()) {
            if (w->objectName().isEmpty() || w->objectName().startsWith(QLatin1String("qt_")) || !w->isVisibleTo(f))
                continue;
            if (qobject_cast<const QLineEdit*>(w) || qobject_cast<const QComboBox*>(w) ||
                qobject_cast<const QDateTimeEdit*>(w) || qobject_cast<const QPlainTextEdit*>(w))
                boxes << w;
        }
        QStringList out;
        for (int i = 0; i < boxes.size(); ++i)
            for (int j = i + 1; j < boxes.size(); ++j) {
                const QRect a(boxes[i]->mapTo(f, QPoint()), boxes[i]->size());
                const QRect b(boxes[j]->mapTo(f, QPoint()), boxes[j]->size());
                // Rows stacked a pixel into each other share a border; that hides no text.
                const QRect both = a.intersected(b);
                if (both.width() > 2 && both.height() > 2)
                    out << boxes[i]->objectName() + u'/' + boxes[j]->objectName();
            }
        return out;
    }
};

TEST_F(DocumentLayouts, NoBoxLiesOverAnother) {
    const struct {
        const char* module;
        ui::Button* MAIN::*button;
    } windows[] = {
        {"KARNETANIM", &MAIN::StyleButon8},
        {"YDTASIMASOZLESMESI", &MAIN::Command20},
        {"CMR", &MAIN::StyleButon3},
        {"AVIS", &MAIN::StyleButon7},
    };
    QStringList rights;
    for (const auto& w : windows) rights << QString::fromLatin1(w.module);
    QList<Right> granted;
    for (const QString& m : rights) granted.append({m, 1, 1});
    logIn({.user = QStringLiteral("002"), .rights = granted});
    for (const auto& w : windows) {
        SCOPED_TRACE(w.module);
        pressOnDashboard(w.button);
        const ui::Form* f = ui::forms().findLoaded(QString::fromLatin1(w.module));
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(overlaps(f), QStringList{});
    }
}


// The carnet's record number beside "Karne No." shows a five-digit number
// whole, not its first digit.
TEST_F(DocumentLayouts, TheCarnetsRecordNumberShowsWhole) {
    logIn({.user = QStringLiteral("002"), .rights = {{QStringLiteral("KARNETANIM"), 1, 1}}});
    pressOnDashboard(&MAIN::StyleButon8);
    auto* f = ui::forms().find<KARNETANIM>();
    ASSERT_NE(f, nullptr);
    f->TxtId->setText(QStringLiteral("12345"));
    const int needed = f->TxtId->fontMetrics().horizontalAdvance(f->TxtId->text());
    // The frame and the line edit's own margins take a few pixels each side.
    EXPECT_GE(f->TxtId->contentsRect().width() - 6, needed);
    EXPECT_EQ(overlaps(f), QStringList{});
}

// The CMR's record number beside "CMR No." shows a five-digit number whole,
// and the labels of the first row show their captions whole.
TEST_F(DocumentLayouts, TheCmrsRecordNumberShowsWhole) {
    logIn({.user = QStringLiteral("002"), .rights = {{QStringLiteral("CMR"), 1, 1}}});
    pressOnDashboard(&MAIN::StyleButon3);
    auto* f = ui::forms().find<CMR>();
    ASSERT_NE(f, nullptr);
    f->TxtNo->setText(QStringLiteral("12345"));
    const int needed = f->TxtNo->fontMetrics().horizontalAdvance(f->TxtNo->text());
    EXPECT_GE(f->TxtNo->contentsRect().width() - 6, needed);
    for (const QLabel* l : {f->Label1, f->Label2}) {
        SCOPED_TRACE(l->text().toStdString());
        EXPECT_GE(l->contentsRect().width(), l->fontMetrics().horizontalAdvance(l->text()));
    }
    for (const ui::Button* b : {f->BtnKyt, f->StyleButon2, f->BtnYeni, f->StyleButon1, f->BtnSil, f->Command3}) {
        SCOPED_TRACE(b->text().toStdString());
        EXPECT_GE(b->width() - 12, b->fontMetrics().horizontalAdvance(b->text()));
    }
    EXPECT_EQ(overlaps(f), QStringList{});
}

}  // namespace
