#include "platform/forms/fit.h"

#include <algorithm>
#include <QAbstractButton>
#include <QCheckBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QHash>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSet>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionHeader>
#include <QTabWidget>
#include <QTextDocument>

#include "platform/forms/control.h"
#include "platform/forms/flexgrid.h"

namespace ui {

namespace {

QString captionText(const QWidget* w) {
    if (auto* b = qobject_cast<const QAbstractButton*>(w)) return b->text();
    if (auto* l = qobject_cast<const QLabel*>(w)) {
        // Rich text lays itself out; only plain captions are measured.
        if (l->textFormat() == Qt::RichText ||
            (l->textFormat() == Qt::AutoText && Qt::mightBeRichText(l->text())))
            return {};
        return l->text();
    }
    return {};
}

int captionFlags(const QWidget* w) {
    if (qobject_cast<const QPushButton*>(w)) return Qt::AlignCenter | Qt::TextShowMnemonic;
    if (qobject_cast<const QAbstractButton*>(w)) return Qt::AlignLeft | Qt::AlignVCenter | Qt::TextShowMnemonic;
    if (auto* l = qobject_cast<const QLabel*>(w)) return int(l->alignment()) | (l->wordWrap() ? Qt::TextWordWrap : 0);
    return 0;
}

QStyleOptionButton buttonOption(const QAbstractButton* b) {
    QStyleOptionButton opt;
    opt.initFrom(b);
    opt.text = b->text();
    opt.icon = b->icon();
    opt.iconSize = b->iconSize();
    return opt;
}

// The controls a window's table placed: its children, and those of its frames
// and tab pages (not the inner parts of combos, grids and the like).
void collectPlaced(const QWidget* container, QList<const QWidget*>& out) {
    for (QObject* o : container->children()) {
        auto* w = qobject_cast<const QWidget*>(o);
        if (!w || w->isWindow()) continue;
        out.append(w);
        if (qobject_cast<const QGroupBox*>(w)) {
            collectPlaced(w, out);
        } else if (auto* tabs = qobject_cast<const QTabWidget*>(w)) {
            for (int i = 0; i < tabs->count(); ++i) collectPlaced(tabs->widget(i), out);
        }
    }
}

QString describe(const QWidget* w) {
    const QString name = w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName();
    const QString text = captionText(w);
    return text.isEmpty() ? name : QStringLiteral("%1 \"%2\"").arg(name, text);
}

}  // namespace

QRect captionRect(const QWidget* w) {
    // Our buttons (the one control that is a push button) draw their captions
    // with the narrow margins.
    if (qobject_cast<const QPushButton*>(w) && dynamic_cast<const Control*>(w))
        return w->rect().adjusted(kButtonTextMarginX, kButtonTextMarginY, -kButtonTextMarginX, -kButtonTextMarginY);
    if (auto* b = qobject_cast<const QPushButton*>(w)) {
        const QStyleOptionButton opt = buttonOption(b);
        return w->style()->subElementRect(QStyle::SE_PushButtonContents, &opt, w);
    }
    if (auto* b = qobject_cast<const QCheckBox*>(w)) {
        const QStyleOptionButton opt = buttonOption(b);
        return w->style()->subElementRect(QStyle::SE_CheckBoxContents, &opt, w);
    }
    if (auto* b = qobject_cast<const QRadioButton*>(w)) {
        const QStyleOptionButton opt = buttonOption(b);
        return w->style()->subElementRect(QStyle::SE_RadioButtonContents, &opt, w);
    }
    if (auto* l = qobject_cast<const QLabel*>(w)) {
        const int m = l->margin();
        return l->contentsRect().adjusted(m, m, -m, -m);
    }
    return w->rect();
}

bool captionFits(const QWidget* w, const QFont& font) {
    const QString text = captionText(w);
    if (text.isEmpty()) return true;
    const QRect room = captionRect(w);
    const QFontMetrics fm(font);
    const QRect need = fm.boundingRect(room, captionFlags(w), text);
    return need.width() <= room.width() && need.height() <= room.height();
}

QFont captionFont(const QWidget* w) {
    QFont f = w->font();
    // Only our own controls draw in the fitted font; others keep theirs.
    if (!dynamic_cast<const Control*>(w) || captionFits(w, f)) return f;
    const double own = f.pointSizeF();
    if (own <= 0) return f;
    for (double size = own - 0.25; size >= kSmallestCaptionPoints; size -= 0.25) {
        f.setPointSizeF(size);
        if (captionFits(w, f)) return f;
    }
    f.setPointSizeF(kSmallestCaptionPoints);
    return f;
}

QRect controlsExtent(const QWidget* window) {
    QRect extent;
    for (QObject* o : window->children()) {
        auto* w = qobject_cast<const QWidget*>(o);
        if (!w || w->isWindow() || !w->isVisibleTo(window)) continue;
        if (w->x() < 0 || w->y() < 0 || w->width() <= 0 || w->height() <= 0) continue;
        extent |= w->geometry();
    }
    return extent;
}

QStringList layoutFaults(const QWidget* window) {
    QStringList faults;
    QList<const QWidget*> placed;
    collectPlaced(window, placed);
    const QRect client = window->rect();
    for (const QWidget* w : placed) {
        if (!w->isVisibleTo(window)) continue;
        const QRect r(w->mapTo(window, QPoint(0, 0)), w->size());
        if (!client.contains(r))
            faults << QStringLiteral("%1 lies outside the client area: %2,%3 %4x%5 in %6x%7")
                          .arg(describe(w))
                          .arg(r.x())
                          .arg(r.y())
                          .arg(r.width())
                          .arg(r.height())
                          .arg(client.width())
                          .arg(client.height());
        if ((qobject_cast<const QAbstractButton*>(w) || qobject_cast<const QLabel*>(w)) &&
            !captionFits(w, captionFont(w))) {
            const QRect room = captionRect(w);
            const QRect need = QFontMetrics(captionFont(w)).boundingRect(room, captionFlags(w), captionText(w));
            faults << QStringLiteral("%1 is cut: needs %2x%3, has %4x%5")
                          .arg(describe(w))
                          .arg(need.width())
                          .arg(need.height())
                          .arg(room.width())
                          .arg(room.height());
        }
    }
    return faults;
}

namespace {
// The cell's text margins on both sides and its grid line.
constexpr int kCellPadding = 10;
}  // namespace

int TextWidths::advanceSum(const QString& text) {
    int sum = 0;
    for (const QChar ch : text) {
        auto it = advances_.constFind(ch.unicode());
        if (it == advances_.cend()) it = advances_.insert(ch.unicode(), metrics_.horizontalAdvance(ch));
        sum += it.value();
    }
    return sum;
}

int TextWidths::wider(int widest, const QString& text) {
    return advanceSum(text) <= widest ? widest : std::max(widest, width(text));
}

int figureWidth(const FlexGrid* grid, const QString& text) {
    return QFontMetrics(grid->font()).horizontalAdvance(text) + kCellPadding;
}

namespace {

// Measures cell texts for the widest: only a text whose characters' advances
// add up to more than the widest measured so far is measured (kerning only
// narrows a text), so a long list measures a few of its cells; a column of
// plates or dates, whose texts add up alike, measures one.
class WidestText {
public:
    explicit WidestText(const FlexGrid* grid) : widths_(grid->font()) {}
    int widest(const FlexGrid* grid, int col) {
        int w = 0;
        // A kerned text adds up to more than it measures: one repeated down
        // the column (a name, a place) is measured once.
        QSet<QString> measured;
        for (int row = grid->FixedRows(); row < grid->Rows(); ++row) {
            const QString t = grid->TextMatrix(row, col);
            if (t.isEmpty() || widths_.advanceSum(t) <= w || measured.contains(t)) continue;
            measured.insert(t);
            w = std::max(w, widths_.width(t));
        }
        return w;
    }

private:
    TextWidths widths_;
};

}  // namespace

int widestCell(const FlexGrid* grid, int col) { return WidestText(grid).widest(grid, col); }

QList<int> widestCells(const FlexGrid* grid) {
    WidestText measure(grid);
    QList<int> widest(grid->Cols(), 0);
    for (int col = 0; col < grid->Cols(); ++col)
        if (grid->ColWidth(col) > 0 && !grid->isColumnHidden(col)) widest[col] = measure.widest(grid, col);
    return widest;
}

namespace {

QList<int> shortfallsOf(const FlexGrid* grid, const QList<int>& widest) {
    QList<int> shortfalls(grid->Cols(), 0);
    for (int col = 0; col < grid->Cols(); ++col)
        if (widest.value(col) > 0 && grid->ColWidth(col) > 0 && !grid->isColumnHidden(col))
            shortfalls[col] = std::max(0, widest[col] + kCellPadding - grid->columnWidth(col));
    return shortfalls;
}

// What each column can give: its width beyond its caption and its widest
// cell. A column without a caption (a mark or picture column), a cut or a
// hidden one gives none.
QList<int> slackOf(const FlexGrid* grid, const QList<int>& widest, const QList<int>& shortfalls) {
    QList<int> slack(grid->Cols(), 0);
    if (grid->FixedRows() == 0) return slack;
    for (int col = 0; col < grid->Cols(); ++col) {
        const QString caption = grid->TextMatrix(0, col);
        if (shortfalls[col] > 0 || caption.isEmpty() || grid->ColWidth(col) <= 0 || grid->isColumnHidden(col))
            continue;
        int need = headerWidth(grid, caption);
        if (widest.value(col) > 0) need = std::max(need, widest[col] + kCellPadding);
        slack[col] = std::max(0, grid->columnWidth(col) - need);
    }
    return slack;
}

}  // namespace

QList<int> cellShortfalls(const FlexGrid* grid) { return shortfallsOf(grid, widestCells(grid)); }

QList<int> cellShortfalls(const FlexGrid* grid, const QList<int>& widest) { return shortfallsOf(grid, widest); }

void fitColumnsToCells(FlexGrid* grid) { fitColumnsToCells(grid, widestCells(grid)); }

void fitColumnsToCells(FlexGrid* grid, const QList<int>& widest) {
    const QList<int> shortfalls = shortfallsOf(grid, widest);
    QList<int> cut;
    for (int col = 0; col < shortfalls.size(); ++col)
        if (shortfalls[col] > 0) cut << col;
    if (cut.isEmpty()) return;
    QList<int> slack = slackOf(grid, widest, shortfalls);
    int free = std::max(0, grid->viewport()->width() - grid->horizontalHeader()->length());
    std::stable_sort(cut.begin(), cut.end(), [&](int a, int b) { return shortfalls[a] < shortfalls[b]; });
    for (const int col : cut) {
        int grow = std::min(free, shortfalls[col]);
        free -= grow;
        // Then from the columns with the most to give.
        for (int want = shortfalls[col] - grow; want > 0;) {
            const auto most = std::max_element(slack.begin(), slack.end());
            if (*most <= 0) break;
            const int give = std::min(*most, want);
            const int giver = int(most - slack.begin());
            grid->setColWidth(giver, toTwips(grid->columnWidth(giver) - give));
            *most -= give;
            want -= give;
            grow += give;
        }
        if (grow > 0) grid->setColWidth(col, toTwips(grid->columnWidth(col) + grow));
    }
}

void fitFigureColumns(FlexGrid* grid) {
    // A year's list has columns of 50,000 figures: measuring each took a
    // quarter of a second. A figure whose characters' advances add up to no
    // more than the widest measured so far cannot be wider (digits and
    // separators are not kerned apart), so only the others are measured.
    TextWidths widths(grid->font());
    for (int col = 0; col < grid->Cols(); ++col) {
        if (grid->ColAlignment(col) != align::Numbers || grid->ColWidth(col) <= 0) continue;
        int widest = 0;
        for (int row = grid->FixedRows(); row < grid->Rows(); ++row) {
            const QString t = grid->TextMatrix(row, col);
            if (!t.isEmpty()) widest = widths.wider(widest, t);
        }
        if (widest > 0 && widest + kCellPadding > tw(grid->ColWidth(col)))
            grid->setColWidth(col, toTwips(widest + kCellPadding));
    }
}

int headerWidth(const FlexGrid* grid, const QString& caption) {
    const QHeaderView* header = grid->horizontalHeader();
    QStyleOptionHeader opt;
    opt.initFrom(header);
    opt.text = caption;
    opt.fontMetrics = header->fontMetrics();
    opt.section = 0;
    opt.orientation = Qt::Horizontal;
    return header->style()->sizeFromContents(QStyle::CT_HeaderSection, &opt, QSize(), header).width();
}

void fitHeaderColumns(FlexGrid* grid) {
    if (grid->FixedRows() == 0) return;
    for (int col = 0; col < grid->Cols(); ++col) {
        if (grid->ColWidth(col) <= 0) continue;
        const QString caption = grid->TextMatrix(0, col);
        if (caption.isEmpty()) continue;
        const int need = headerWidth(grid, caption);
        if (need > grid->columnWidth(col)) grid->setColumnWidth(col, need);
    }
}

}  // namespace ui
