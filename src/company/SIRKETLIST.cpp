/*
 * Lists the company databases of the program's company folder in a grid and hands the picked one
 * to the window that is waiting for it. Loading the window fills the grid, and the last column of
 * each row keeps the database's file name. A click or Enter reads that name back, opens the
 * database again and passes on its company record or its connection. A pick that goes through
 * closes the list; one that throws leaves it open.
 */
#include "company/SIRKETLIST.h"

#include <QDir>

#include "company/SIRKETAC.h"
#include "company/SIRKETBILGILERI.h"
#include "company/store.h"
#include "company/store_files.h"
#include "core/context.h"
#include "platform/db/db.h"
#include "platform/forms/wheel.h"

namespace {

QString listedPath(const QString& fileName) { return QDir(company::companyFolder()).filePath(fileName); }

db::Connection& openListed(const QString& fileName) { return db::Connection::open(db::connectionString(listedPath(fileName))); }

bool shown(ui::Form* f) { return f && f->isVisible(); }

}  // namespace

SIRKETLIST::SIRKETLIST() : Form(QStringLiteral("SIRKETLIST"))
{
    setCaption(QStringLiteral("Şirket Listesi"));
    setBackColor(ui::windowBackground());
    setFormSize(6135, 5310);
    declare({.needs = core::companyOpen, .sendsBackdropBack = true, .wheelPaging = true});
    ui::place(this, {
        {GRID1, "GRID1", QString(), 240, 240, 5655, 4455},
        {Frames1, "Frames1", QStringLiteral("Şirket Listeleri"), 0, 0, 1000, 600},
    });
    ui::place(Frames1, {{xxx, "xxx", QStringLiteral("X"), 60, 240, 255, 255}});
    Frames1->setVisible(false);
    GRID1->onClick = [this] { pick(); };
    // Enter on the grid picks as a click does.
    GRID1->onKeyPress = [this](int& key) {
        if (key == ui::key::Return) {
            key = 0;
            pick();
        }
    };
    xxx->onClick = [this] { unload(); };
}

void SIRKETLIST::onLoad()
{
    fillList();
    bringToFront();
}

void SIRKETLIST::fillList()
{
    // Cutting the grid down to its heading row makes a second fill start over instead of
    // appending.
    GRID1->setRows(1);
    GRID1->setColumns({{"Şirket Kodu", 1000}, {"Şirket Adı", 2000}, {"Dönem/Yılı", 800}, {"Veri Tabanı", 1500}});
    // A file that cannot be read as a company database is left out; the rest are listed.
    for (const QString& file : company::companyDatabaseFiles()) {
        // Stays empty both when the read throws and when the database holds no company record, so
        // either kind of file gets no row.
        std::optional<company::store::Company> r;
        // Each file is open only while its row is read, and taken as it is: the
        // list neither upgrades a company's file nor keeps it open.
        ui::ignoreErrors([&] { r = company::store::readCompany(*db::Connection::openAsIs(listedPath(file))); });
        if (r)
            GRID1->addRow({r->SIRKETCODE, r->SIRKETAD, r->DONEM, file});
    }
}

void SIRKETLIST::pick()
{
    GRID1->setCol(3);
    // Row 0 holds the headings. With no company listed, or with the heading row current, the name
    // stays empty and the pick stops at the error below.
    const QString file = GRID1->Rows() > 1 && GRID1->Row() > 0 ? GRID1->TextMatrix(GRID1->Row(), 3) : QString();
    if (file.isEmpty())
        throw AppError(err::DatabaseFileNotFound, QStringLiteral("Şirket seçilmedi."));
    db::Connection& c = openListed(file);
    const std::optional<company::store::Company> r = company::store::readCompany(c);
    if (!r)
        throw AppError(err::NoCurrentRecord, QStringLiteral("Şirket kaydı bulunamadı: %1").arg(file));
    auto* companyWindow = ui::forms().find<SIRKETAC>();
    auto* settings = ui::forms().find<SIRKETBILGILERI>();
    // The company window goes first when both are shown; when neither is, the pick just closes the
    // list.
    if (shown(companyWindow)) {
        SIRKETAC& w = *companyWindow;
        w.showRecord(*r);
        if (!r->LOGO.isEmpty())
            w.LOGOAC.FileName = r->LOGO;
        w.bringToFront();
        w.setFocus();
    } else if (shown(settings)) {
        // The settings window gets the connection rather than the record, since it reads more than
        // the company row from that database.
        settings->showSettings(c);
    }
    unload();
}
