#pragma once
// Ledger posting: a window fills the posting record and calls one procedure,
// which writes the ledger header (Kayit) with its money, goods or order lines.
//
// Every procedure writes all its rows in one transaction on the company
// connection (or the one given): the header and its lines are stored together
// or not at all, and a failure throws AppError to the caller, which reports it.
// A caller that saves several postings opens its own db::Transaction on the
// same connection first; the procedures then join it, and the caller's commit
// (or its rollback) decides for all of them.
//
// Entry numbers are the highest Kayit_No (deleted headers included) plus one,
// taken inside the write transaction and inserted as such, so two workstations
// never get the same number and NewEntryNumber is the header actually stored.
#include <QHash>
#include <QList>
#include <QString>
#include <QVariant>
#include <memory>
#include <vector>

namespace db { class Connection; }

namespace core {

// One record for the whole process. Values are as the windows copy them from
// their controls: Empty (an invalid QVariant, never assigned), Null
// (db::Null()), a number, a text or a date. The procedures never clear a field;
// only the header procedures set NewEntryNumber.
struct PostingRecord {
    QVariant PostDate;
    QVariant PostDueDate;              // 30 December 1899 until first set
    QVariant PostDebitClass;
    QVariant PostDebitGroup;
    QVariant PostDebitAccount;
    QVariant PostCreditClass;          // a 16-bit integer; 0 until first set
    QVariant PostCreditGroup;
    QVariant PostCreditAccount;
    QVariant PostDocumentType;
    QVariant PostDocumentNumber;
    QVariant PostTransactionType;
    QVariant PostDescription;
    QVariant PostCurrency;
    QVariant PostRate;
    QVariant PostDiscountRate;
    QVariant PostDiscount;
    QVariant PostUnitPrice;
    QVariant PostAmountLocal;
    QVariant PostAmountCurrency1;
    QVariant PostAmountCurrency2;
    QVariant PostVat;
    QVariant PostStockCode;
    QVariant PostQtyIn1;
    QVariant PostQtyOut1;
    QVariant PostQtyIn2;
    QVariant PostQtyOut2;
    QVariant PostUnit1;
    QVariant PostUnit2;
    QVariant PostLineText1;
    QVariant PostLineText2;
    QVariant PostWarehouse;
    QVariant EditEntryNumber;          // the posting an Edit... procedure rewrites
    QVariant NewEntryNumber;           // the header just stored (qlonglong)

    PostingRecord();
};

PostingRecord& posting();

// Appending: a header alone, with a money line, with money and goods lines,
// with order lines.
void PostLedgerHeader();
void PostMoneyLine();
void PostGoodsLine();
void PostOrderMoneyLine();
void PostOrderGoodsLine();
// Rewriting the posting of EditEntryNumber. A header that is gone is appended
// again under the next number and its lines move to it; a rewrite never
// creates a missing money or goods line (AppError 3021, nothing written).
void EditLedgerHeader();
void EditMoneyLine();
void EditGoodsLine();
void EditOrderMoneyLine();
void EditOrderGoodsLine();

// The same on a given connection (a second workstation, a benchmark).
void PostLedgerHeader(db::Connection& c);
void PostMoneyLine(db::Connection& c);
void PostGoodsLine(db::Connection& c);
void PostOrderMoneyLine(db::Connection& c);
void PostOrderGoodsLine(db::Connection& c);
void EditLedgerHeader(db::Connection& c);
void EditMoneyLine(db::Connection& c);
void EditGoodsLine(db::Connection& c);
void EditOrderMoneyLine(db::Connection& c);
void EditOrderGoodsLine(db::Connection& c);

// A posting's rows as a read inside the rewriting transaction found them: its
// header and the first line of each line table; empty where there is none. A
// rewrite given them reads none of them again. A row keeps its values by
// position; the names of its columns (as the table spells them and in lower
// case) are the read's, shared by every row it found in one table.
class StoredRow {
public:
    using Names = QHash<QString, int>;   // column name -> position
    // A value as the read found it stored, its text or bytes at [at, at + size)
    // of the row's bytes: made a QVariant (as db::Row makes one) only when
    // asked, as a rewrite asks few of a posting's columns.
    struct Cell {
        enum class Type : char { Integer, Real, Text, Blob, Null } type = Type::Null;
        qint64 integer = 0;
        double real = 0;
        qsizetype at = 0, size = 0;
    };
    // The cells of the rows one read found, one after the other, and their bytes.
    struct Block {
        std::vector<Cell> cells;
        QByteArray bytes;
        std::vector<QVariant> made;   // by cell, once asked
        std::vector<char> isMade;
    };
    StoredRow() = default;
    StoredRow(std::shared_ptr<const Names> names, QVariantList values)
        : m_names(std::move(names)), m_values(std::move(values)), m_count(m_values.size()) {}
    // The row of `count` cells from `first` of the block.
    StoredRow(std::shared_ptr<const Names> names, std::shared_ptr<Block> block, std::size_t first, qsizetype count)
        : m_names(std::move(names)), m_block(std::move(block)), m_first(first), m_count(count) {}
    bool isEmpty() const { return m_count == 0; }
    // The value of the column (named as its table spells it, or in lower
    // case; any other spelling is looked up in lower case); nullptr where the
    // row has no such column.
    const QVariant* find(const QString& column) const;
    QVariant value(const QString& column) const
    {
        const QVariant* v = find(column);
        return v ? *v : QVariant();
    }
    // Whether the column is stored as Null (false where the row has no such
    // column), told without making its value.
    bool isNull(const QString& column) const;

private:
    std::shared_ptr<const Names> m_names;
    QVariantList m_values;
    std::shared_ptr<Block> m_block;   // instead of m_values
    std::size_t m_first = 0;
    qsizetype m_count = 0;
};
struct StoredPosting {
    StoredRow header;       // Kayit
    StoredRow money;        // Cari_H
    StoredRow goods;        // Stok_H
    StoredRow orderMoney;   // Cari_Sip
    StoredRow orderGoods;   // Stok_Sip
};

// The Edit... procedure of the kind over the stored rows: the same rules,
// writing only the columns whose value differs from the one stored, and
// nothing when none does. A header whose clerk code alone differs is added to
// `clerkOnly` instead, when given, for stampClerk to write with the others.
enum class EditKind { Header, MoneyLine, GoodsLine, OrderMoneyLine, OrderGoodsLine };
void EditStored(db::Connection& c, EditKind kind, const StoredPosting& stored, QList<qint64>* clerkOnly = nullptr);

// The session's clerk code written on the headers of the entries, one statement.
void stampClerk(db::Connection& c, const QList<qint64>& entries);

}  // namespace core
