/*
 * Shows one user's module rights in a flex grid and turns the marks back into records. build()
 * must run first: it puts each module code into column 0, which showRights() and rights() later
 * read as the key. The grid itself holds the state: a mark is the cell's text, and a heading is
 * known by its background colour. Marks are set through setMark(), which puts the current cell
 * back where it was.
 */
#include "session/rightsgrid.h"

#include "platform/forms/basics.h"
#include "platform/forms/flexgrid.h"

namespace session {

// Entry i fills grid row i + 1, and a group runs from its heading to the next one. A changed
// number of entries needs RowCount changed with it.
const ModuleRow RightsGridRows[36] = {
    {"İRSALİYELER", nullptr, nullptr},
    {nullptr, "IRSALIYE", "İrsaliye Kaydı"},
    {nullptr, "IRSALIYELIST", "İrsaliye Listesi"},
    {"SEVKİYATLAR", nullptr, nullptr},
    {nullptr, "SEFERTANIM", "Sevkiyat Tanımları"},
    {nullptr, "SEFERLIST", "Sevkiyat Listesi"},
    {nullptr, "SEVKEKSTRE", "Sevkiyat Ekstresi"},
    {"CARİ İŞLEMLER", nullptr, nullptr},
    {nullptr, "CARIKART", "Cari Kartlar"},
    {nullptr, "CARIHESAPEKSTRESI", "Cari Hesaplar"},
    {nullptr, "CARIEKSTRE", "Cari Ekstre"},
    {nullptr, "CARI", "Kayıtlı Faturalar"},
    {nullptr, "MUSTERILIST", "Müşteri Listesi"},
    {"GİDERLER", nullptr, nullptr},
    {nullptr, "YAKITALIM", "Yakıt Alım İşlemleri"},
    {nullptr, "ARACGIDER", "Araç Giderleri"},
    {nullptr, "GENELGIDER", "Diğer Giderler"},
    {"TANIMLAR", nullptr, nullptr},
    {nullptr, "SIRKETAC", "Şirket İşlemleri"},
    {nullptr, "SIRKETBILGILERI", "Şirket Bilgileri"},
    {nullptr, "SOFORTANIM", "Şoför Tanımları"},
    {nullptr, "ARACTANIM", "Araç Tanımları"},
    {nullptr, "MALTANIM", "Yük Tanımları"},
    {nullptr, "MASRAFTANIM", "Masraf Tanımları"},
    {nullptr, "BRMTANIM", "Birim Tanımları"},
    {nullptr, "HIZMETTANIM", "Hizmet Tanımları"},
    {nullptr, "KULLANICILAR", "Kullanıcı Tanımları"},
    {"RAPORLAR", nullptr, nullptr},
    {nullptr, "ICMAL", "İcmal"},
    {nullptr, "SOFORPRIMLERI", "Şoför Primleri"},
    {nullptr, "GELIRGIDER", "Gelir-Gider Tablosu"},
    {nullptr, "YITASIMASOZLESMESI", "Taşıma Sözleşmeleri"},
    {nullptr, "BELGEKONTROL", "Belge Kontrolleri"},
    {"ARAÇLAR", nullptr, nullptr},
    {nullptr, "FORMDIZAYN", "Form Dizaynları"},
    {nullptr, "SABLONYENILE", "Şablon Güncellemeleri"},
};

namespace {

const QString Mark = QStringLiteral(".");
// Also the sign by which isHeading() tells a heading, so a module's caption cell must not get this
// colour.
const quint32 HeadingColor = 0xC0C0C0;

// The colour is read through the current cell, so that cell is moved and then put back; the
// const_cast allows this from a const pointer.
bool isHeading(const ui::FlexGrid* g, int row)
{
    ui::FlexGrid* grid = const_cast<ui::FlexGrid*>(g);
    const int r = grid->Row(), c = grid->Col();
    grid->setRow(row);
    grid->setCol(RightsGrid::CaptionCol);
    const bool heading = ui::colorValue(grid->CellBackColor()) == HeadingColor;
    grid->setRow(r);
    grid->setCol(c);
    return heading;
}

}  // namespace

RightsGrid::RightsGrid(ui::FlexGrid* grid, const QPixmap& granted, const QPixmap& notGranted)
    : grid_(grid), granted_(granted), notGranted_(notGranted)
{
}

void RightsGrid::build()
{
    grid_->setRows(RowCount);
    grid_->setCols(4);
    for (int row = 1; row < RowCount; ++row) {
        const ModuleRow& m = RightsGridRows[row - 1];
        if (m.heading) {
            grid_->setTextMatrix(row, 0, QString());
            grid_->setTextMatrix(row, CaptionCol, QString::fromUtf8(m.heading));
            grid_->setRow(row);
            grid_->setCol(CaptionCol);
            grid_->setCellBackColor(ui::color(HeadingColor));
        } else {
            grid_->setTextMatrix(row, 0, QString::fromLatin1(m.code));
            grid_->setTextMatrix(row, CaptionCol, QString::fromUtf8(m.caption));
        }
    }
    const QStringList header = {QStringLiteral("Modül Adı"), QStringLiteral("O"), QStringLiteral("Y"),
                                QStringLiteral("Modül Adı")};
    // Width 0 hides the code column, yet its text stays readable as the key.
    const int widths[] = {0, 260, 260, 2600};
    for (int col = 0; col < 4; ++col) {
        grid_->setTextMatrix(0, col, header[col]);
        grid_->setColWidth(col, widths[col]);
    }
    grantAll();
    // Colouring the headings moved the current cell down to the last one, and the
    // grid after it: it opens at its first row.
    grid_->setRow(1);
    grid_->setCol(ReadCol);
    grid_->setTopRow(1);
}

void RightsGrid::setMark(int row, int col, bool granted)
{
    // Text, colour and picture go to the current cell, hence the move and the return.
    const int r = grid_->Row(), c = grid_->Col();
    grid_->setRow(row);
    grid_->setCol(col);
    grid_->setText(granted ? Mark : QString());
    // The text only carries the value; the picture shows it.
    grid_->setCellForeColor(Qt::white);
    grid_->setCellPicture(granted ? granted_ : notGranted_);
    grid_->setRow(r);
    grid_->setCol(c);
}

bool RightsGrid::isGranted(int row, int col) const
{
    return grid_->TextMatrix(row, col) == Mark;
}

void RightsGrid::grantAll()
{
    setColumn(ReadCol, true);
    setColumn(WriteCol, true);
}

// Heading rows get marks as well, but these are not stored, since rights() skips rows without a
// code.
void RightsGrid::setColumn(int col, bool granted)
{
    for (int row = 1; row < RowCount; ++row)
        setMark(row, col, granted);
}

void RightsGrid::markClick()
{
    const int col = grid_->Col();
    if (col != ReadCol && col != WriteCol)
        return;
    const int row = grid_->Row();
    setMark(row, col, !isGranted(row, col));
}

void RightsGrid::headingClick()
{
    const int row = grid_->Row();
    if (grid_->Col() != CaptionCol || !isHeading(grid_, row))
        return;
    // Each row flips by its own height: 0 or less becomes ShownRowTwips, anything above becomes 0.
    // A click on row 1 flips rows 2 and 3 and stops at the heading in row 4. The last group, under
    // row 34, ends at the row count, which is tested first so that isHeading() gets no row past
    // the end.
    for (int r = row + 1; r < grid_->Rows() && !isHeading(grid_, r); ++r)
        grid_->setRowHeight(r, grid_->RowHeight(r) <= 0 ? ShownRowTwips : 0);
}

void RightsGrid::showRights(const QHash<QString, store::ModuleRight>& rights)
{
    for (int row = 1; row < RowCount; ++row) {
        const auto it = rights.constFind(grid_->TextMatrix(row, 0));
        const bool found = it != rights.constEnd();
        // Only the value 1 sets a mark, and the two rights are judged apart, so a row can show
        // write without read.
        setMark(row, ReadCol, found && it->OKUMA == 1);
        setMark(row, WriteCol, found && it->YAZMA == 1);
    }
}

QList<store::UserRights> RightsGrid::rights() const
{
    QList<store::UserRights> out;
    for (int row = 1; row < RowCount; ++row) {
        const QString code = grid_->TextMatrix(row, 0);
        // With the 7 headings left out, the 36 rows give 29 entries.
        if (!code.isEmpty())
            out.append({code, isGranted(row, ReadCol) ? 1 : 0, isGranted(row, WriteCol) ? 1 : 0});
    }
    return out;
}

QStringList rightsGridModules()
{
    QStringList modules;
    for (const ModuleRow& r : RightsGridRows)
        if (r.code) modules << QLatin1String(r.code);
    return modules;
}

}  // namespace session
