#pragma once
// Unsaved changes of a document window: what its record's boxes held when the
// record was last shown clean (opened, saved, loaded, cleared), compared with
// what they hold now. The questions are the shipment window's.
#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>

namespace documents {

extern const QString CloseQuestion;   // before "Çıkış" or the title bar's close drops changes
extern const QString NewQuestion;     // before "Yeni" does
extern const QString LoadQuestion;    // before loading another record does

class UnsavedChanges {
public:
    // The boxes of `record` (a window or one of its frames), but the key box,
    // which lists and hand-offs write before they ask for a load.
    UnsavedChanges(const QWidget* record, const QWidget* keyBox);
    // The boxes as they stand are the record as stored (or as new).
    void markClean();
    bool dirty() const;
    // True when nothing unsaved would be lost or the user agrees to lose it.
    bool mayDrop(const QString& question) const;
    // The key box's text when the record was last clean.
    const QString& cleanKey() const { return cleanKey_; }

private:
    QStringList state() const;
    const QWidget* record_;
    const QWidget* keyBox_;
    QStringList clean_;
    QString cleanKey_;
};

}  // namespace documents
