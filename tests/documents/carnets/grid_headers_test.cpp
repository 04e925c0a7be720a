// The grid headers of the document, voucher, master-data, company and user
// windows as the clerk sees them: the shown captions, each whole across its
// column and down its row (a cedilla or a descender below the header's edge made
// "Baş.Tarihi" read "Bas.Tarihi").
#include <QHeaderView>
#include <QStyle>
#include <QStyleOptionHeader>
#include <gtest/gtest.h>

#include "platform/forms/fit.h"
#include "platform/forms/flexgrid.h"
#include "platform/forms/forms.h"
#include "support/platform/keys.h"
#include "support/windows/windowtest.h"

namespace {

// The captions of the columns a clerk sees (width above 0), joined by "|".
QString shownCaptions(const ui::FlexGrid* g) {
    QStringList shown;
    // Row 0 holds the captions. A shown column without one still adds an empty piece, so an empty
    // first column would read "|Tarih" and fail the comparison.
    for (int c = 0; c < g->Cols(); ++c)
        if (g->ColWidth(c) > 0) shown << g->TextMatrix(0, c);
    return shown.join(u'|');
}

// The shown captions the header cuts: the text as the style draws it in the
// section, with the header's margins and the column's header alignment, does not
// lie inside the section.
QStringList cutCaptions(const ui::FlexGrid* g) {
    QStringList cut;
    const QHeaderView* h = g->horizontalHeader();
    for (int c = 0; c < g->Cols(); ++c) {
        const QString caption = g->TextMatrix(0, c);
        // Hidden columns and empty captions have nothing to cut.
        if (g->ColWidth(c) <= 0 || caption.isEmpty()) continue;
        QStyleOptionHeader opt;
        opt.initFrom(h);
        // Set after initFrom, which fills rect with the whole header's. The section is placed at
        // 0,0, so the drawn text's top and bottom can be compared directly with 0 and the header's
        // height.
        opt.rect = QRect(0, 0, h->sectionSize(c), h->height());
        opt.text = caption;
        opt.section = c;
        opt.orientation = Qt::Horizontal;
        opt.textAlignment = h->model()->headerData(c, Qt::Horizontal, Qt::TextAlignmentRole).value<Qt::Alignment>();
        // The label area is the section less the style's margins; the text is then aligned inside
        // it and may still reach beyond it when the font is taller.
        const QRect label = h->style()->subElementRect(QStyle::SE_HeaderLabel, &opt, h);
        const QRect drawn = h->style()->itemTextRect(h->fontMetrics(), label, opt.textAlignment, true, caption);
        // QRect::bottom() is the last row inside the rectangle, hence >=: in a header 24 high,
        // text from 3 with height 21 ends at 23 and fits, with height 22 it ends at 24 and is cut.
        // The width is judged by ui::headerWidth, not by the drawn rectangle.
        if (drawn.top() < 0 || drawn.bottom() >= h->height() || ui::headerWidth(g, caption) > h->sectionSize(c))
            cut << QStringLiteral("%1 (%2x%3 in %4x%5)")
                       .arg(caption)
                       .arg(drawn.width())
                       .arg(drawn.height())
                       .arg(h->sectionSize(c))
                       .arg(h->height());
    }
    return cut;
}

// One case: the form's name, the grid's object name and the captions expected from left to right,
// joined as shownCaptions joins them.
struct Shown {
    const char* window;
    const char* grid;
    const char* captions;
};
// GoogleTest finds this by argument lookup and prints "KARNELIST.GRID1" for a failing case instead
// of the struct's raw bytes.
inline void PrintTo(const Shown& s, std::ostream* os) { *os << s.window << '.' << s.grid; }

class GridHeaders : public WindowTest, public testing::WithParamInterface<Shown> {
protected:
    GridHeaders() {
        logIn();
        // The frame gets its size before a window is opened, so the grids are laid out for this
        // screen.
        frame->resize(1366, 768);
        keys::settle();
    }
    ~GridHeaders() override {
        // The answers are set before unloading, since a closing window may ask a question.
        messages.agreeToAll();
        ui::forms().unloadAll();
        keys::settle();
    }
};

TEST_P(GridHeaders, ShowTheirCaptionsWhole) {
    const Shown& s = GetParam();
    ui::Form* w = ui::forms().open(QString::fromLatin1(s.window));
    keys::settle();
    // Opening can yield no form or one that is not loaded; both stop the case before the grid is
    // looked up.
    ASSERT_TRUE(w && w->isLoaded()) << s.window;
    const auto* g = w->findChild<ui::FlexGrid*>(QString::fromLatin1(s.grid));
    ASSERT_NE(g, nullptr) << s.grid;
    EXPECT_EQ(shownCaptions(g), QString::fromUtf8(s.captions));
    // Asked relative to the form, so it tells whether the header itself is hidden, whatever the
    // state of the windows around the form.
    EXPECT_TRUE(g->horizontalHeader()->isVisibleTo(w));
    EXPECT_EQ(cutCaptions(g), QStringList());
}

// To cover another grid, add a Shown. The last argument builds the test's name, such as
// KARNELIST_GRID1; GoogleTest needs it unique and made of letters, digits and underscores, so a
// window and grid pair can stand here only once.
INSTANTIATE_TEST_SUITE_P(
    Windows, GridHeaders,
    testing::Values(
        Shown{"KARNETANIM", "GRID1",
              "Karne No.|Baş.Tarihi|Bit.Tarihi|Veriliş Tarihi|İade Tarihi|Plaka|Dorse|Şoför|İ"},
        Shown{"KARNELIST", "GRID1", "Karne No.|Baş.Tarihi|Bit.Tarihi|Plaka|Dorse"},
        Shown{"BELGEKONTROL", "GRID1", "Belge Türü|Araç Plaka No/Şoför Adı|Belge No|Bitiş Tarihi"},
        Shown{"YDSOZLESMELIST", "GRID1", "Tarih|Döküman No.|From|To"},
        Shown{"CMRLIST", "GRID1", "Evrak No.|Tarih|Gönderen|Ülkesi|Alıcı|Ülkesi"},
        Shown{"ARACGIDER", "GRID1",
              "Tarih|Yapılan İşlemler|Yapıldığı Yer|Km.|Tutar Ytl|Tutar USD|Tutar EURO|Pr.Brm.|Açıklama"},
        Shown{"GENELGIDER", "GRID1", "Tarih|Masraf Tanımı|Açıklama|Tutar Ytl|Tutar USD|Tutar EURO|Pr.Brm."},
        Shown{"YAKITALIM", "GRID1",
              "Evrak No.|Tarih|Son Km.|Litre|Tutar Ytl|Tutar USD|Tutar EURO|Pr.Brm.|Alınan Firma|Yakıt Türü|"
              "Açıklama|Yapılan Km.|Ytl./Km.|Lt./Km."},
        Shown{"ARACLIST", "GRID1", "Araç No.|Plaka No.|Şoför Adı"},
        Shown{"SOFORLIST", "GRID1", "Kayıt No|Adı Soyadı|Ev Tel.No.|Cep Tel.No."},
        Shown{"MASRAFLIST", "GRID1", "Kodu|Masraf Tanımı|Masraf Grubu"},
        Shown{"ADRESLIST", "GRID1", "Kodu|Adres|Şehir|Ülke"},
        Shown{"GUZERGAHLIST", "GRID1", "Çıkış Ülke|Çıkış İl|Varış Ülke|Varış İl|Mesafe"},
        Shown{"SIRKETLIST", "GRID1", "Şirket Kodu|Şirket Adı|Dönem/Yılı|Veri Tabanı"},
        Shown{"KULLANICILAR", "GRID1", "Kod|Kullanıcı Adı|Adı Soyadı"}),
    [](const testing::TestParamInfo<Shown>& i) { return std::string(i.param.window) + "_" + i.param.grid; });

}  // namespace
