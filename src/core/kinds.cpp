/*
 * Keeps the list of tables that count as record kinds, each with the words shown for it, and
 * tracks which door is open on the current thread. A lookup goes through the fixed list first and
 * then through the kinds registered for the lifetime of a KindRegistered object, which a mutex
 * guards. Code about to write a table can demand its kind and gets an exception when there is
 * none. Door names nest through scope objects that put the outer name back when they end.
 */
#include "core/kinds.h"

#include <algorithm>
#include <memory>
#include <mutex>
#include <stdexcept>

namespace core {

const std::vector<RegisteredKind>& registeredKinds()
{
    static const std::vector<RegisteredKind> kinds{
        // Master data.
        {QStringLiteral("Hesaplar"), QStringLiteral("Cari Hesap Kartı")},
        {QStringLiteral("Stok_Tanim"), QStringLiteral("Stok Kartı")},
        {QStringLiteral("Sofor_Yd"), QStringLiteral("Şoför Kartı")},
        {QStringLiteral("Arac_Tanim_Yd"), QStringLiteral("Araç Kartı")},
        {QStringLiteral("Diger_Hs"), QStringLiteral("Personel Hesabı")},
        {QStringLiteral("Mal_Tanim_Yd"), QStringLiteral("Mal Tanımı")},
        {QStringLiteral("Masraf_Tanim_Yd"), QStringLiteral("Masraf Tanımı")},
        {QStringLiteral("Plk_Kod_Yi"), QStringLiteral("Şehir")},
        {QStringLiteral("Guzergah"), QStringLiteral("Güzergah")},
        {QStringLiteral("Adr"), QStringLiteral("Adres")},
        // The company's record and settings.
        {QStringLiteral("SIRKET"), QStringLiteral("Şirket")},
        {QStringLiteral("BRM"), QStringLiteral("Birim")},
        {QStringLiteral("KDVTANIM"), QStringLiteral("KDV Oranı")},
        {QStringLiteral("PARATANIM"), QStringLiteral("Para Birimleri")},
        {QStringLiteral("Firma_Bilgileri"), QStringLiteral("Firma Bilgileri")},
        {QStringLiteral("Dzyn"), QStringLiteral("Form Dizaynı")},
        {QStringLiteral("Sablonlar"), QStringLiteral("Form Şablonu")},
        // The configuration's users.
        {QStringLiteral("USERS"), QStringLiteral("Kullanıcı")},
        // A shipment's rows, the vouchers' and the postings'.
        {QStringLiteral("Sefer_H_Yd"), QStringLiteral("Yük Satırı")},
        {QStringLiteral("Sefer_H_Yi"), QStringLiteral("Yurtiçi Yük Satırı")},
        {QStringLiteral("Masraf_H_Yd"), QStringLiteral("Masraf Satırı")},
        {QStringLiteral("Avans_YD"), QStringLiteral("Avans Satırı")},
        {QStringLiteral("Sefer_Kur"), QStringLiteral("Sefer Kurları")},
        {QStringLiteral("Kayit"), QStringLiteral("Kayıt")},
        {QStringLiteral("Cari_H"), QStringLiteral("Cari Hareket")},
        {QStringLiteral("Fatura"), QStringLiteral("Fatura")},
        // The documents.
        {QStringLiteral("CMR"), QStringLiteral("CMR")},
        {QStringLiteral("Karne_Tanim"), QStringLiteral("Karne")},
        {QStringLiteral("Avis"), QStringLiteral("Avis")},
        {QStringLiteral("Tasima_Soz1"), QStringLiteral("Taşıma Sözleşmesi")},
    };
    return kinds;
}

namespace {
// The kinds registered for a while (KindRegistered), asked after the program's.
std::mutex extraMutex;
// Each kind is held through its own pointer, so its address stays the same when the vector grows
// or another entry is erased; lookups hand that address out.
std::vector<std::unique_ptr<RegisteredKind>>& extraKinds()
{
    static std::vector<std::unique_ptr<RegisteredKind>> kinds;
    return kinds;
}
}  // namespace

// Table names match without regard to case, so "sirket" finds SIRKET. A pointer to a temporarily
// registered kind is valid only until its KindRegistered is destroyed, because the lock is
// released on return.
const RegisteredKind* registeredKind(const QString& table)
{
    for (const RegisteredKind& k : registeredKinds())
        if (k.table.compare(table, Qt::CaseInsensitive) == 0) return &k;
    const std::lock_guard lock(extraMutex);
    for (const auto& k : extraKinds())
        if (k->table.compare(table, Qt::CaseInsensitive) == 0) return k.get();
    return nullptr;
}

KindRegistered::KindRegistered(const QString& table, const QString& what)
{
    // The lookup locks extraMutex itself, so it has to run before the lock below; std::mutex is
    // not recursive, and calling it with the lock held would hang.
    if (registeredKind(table)) throw std::logic_error("a kind registered twice: " + table.toStdString());
    const std::lock_guard lock(extraMutex);
    extraKinds().push_back(std::make_unique<RegisteredKind>(RegisteredKind{table, what}));
    kind_ = extraKinds().back().get();
}

KindRegistered::~KindRegistered()
{
    const std::lock_guard lock(extraMutex);
    auto& kinds = extraKinds();
    // The entry is found by its address, not by its table name, so exactly the one this object
    // added goes.
    kinds.erase(std::remove_if(kinds.begin(), kinds.end(), [&](const auto& k) { return k.get() == kind_; }),
                kinds.end());
}

namespace {
// Each thread has its own value, so a door opened on one thread is not seen on another.
thread_local const char* innermostDoor = nullptr;
}  // namespace

// Only the pointer is kept, so the text must outlive the scope. With "A" open and "B" opened
// inside it, openDoor() gives "B", then "A" again once the inner scope ends, and null after the
// outer one; scopes must therefore end in reverse order of opening.
DoorScope::DoorScope(const char* door) : outer_(innermostDoor) { innermostDoor = door; }

DoorScope::~DoorScope() { innermostDoor = outer_; }

const char* openDoor() { return innermostDoor; }

const RegisteredKind& requireRegistered(const QString& table)
{
    if (const RegisteredKind* k = registeredKind(table)) return *k;
    throw std::logic_error("a record kind's door asked to write a table no registered kind has: " +
                           table.toStdString());
}

}  // namespace core
