#pragma once
// "Ekle" of the shipment window's load-line editor, step by step: the editor
// checked, its places and figures settled before anything is written, the
// missing cities and the route added in one transaction, the line written into
// its GRID1 row and the editor cleared. The window's button runs it
// (LoadLines, loadlines.cpp); it works on the load page's controls
// (LoadLines::controls()), the header boxes through the window.
#include <QDate>
#include <QString>
#include <utility>
#include <vector>

#include "shipment/entry/lineplaces.h"

class QWidget;
class SEFERTANIM;
namespace shipment::entry { struct LineControls; }
namespace db { class Connection; }
namespace ui { class FlexGrid; }

namespace shipment::lineadd {

// A grid cell's date; AppError TypeMismatch for a cell that is no date.
QDate cellDate(const ui::FlexGrid* grid, int row, int col);
// The whole number a text holds; AppError TypeMismatch naming `what` otherwise.
qint64 wholeNumber(const QString& text, const char* what);

class LineAdding {
public:
    explicit LineAdding(SEFERTANIM& window);
    // The steps in order; a refusal has told the clerk and ends them.
    void run();

private:
    struct LineFigures {
        QString currency;
        double quantity = 0, weight = 0, price = 0, amount = 0, usd = 0, euro = 0;
        double rate = 1;   // the price currency's rate to YTL
        QString pricePattern, amountPattern;
        double ytl = 0;    // the amount in YTL as shown
    };
    static QString storedLineText(const QWidget* box);
    bool refuseMissingLineField();
    bool refuseLongLineText();
    shipment::lines::LinePlaces linePlaces() const;
    bool refuseUnknownCountryOrGoods(db::Connection& c, const shipment::lines::LinePlaces& places);
    int lineRow() const;
    LineFigures lineFigures() const;
    bool refuseOversizedFigure(const LineFigures& l);
    std::vector<std::pair<int, QString>> lineCells(const LineFigures& l) const;
    bool resolveLinePlaces(db::Connection& c, const shipment::lines::LinePlaces& places);
    void clearLineEditor();

    SEFERTANIM& w;
    const entry::LineControls& ctl;   // the load page's controls (LoadLines)
};

}  // namespace shipment::lineadd
