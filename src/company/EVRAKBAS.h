#pragma once
// The number the next document of each of the seven series receives.
#include <QMap>
#include <QVariant>

#include "platform/forms/controls.h"
#include "platform/forms/form.h"

class EVRAKBAS : public ui::Form {
public:
    EVRAKBAS();

    ui::Button *KAYDET, *CIK;
    ui::Label *Label1, *Label2, *Label3, *Label4, *Label5, *Label6, *Label7;
    ui::NumberField *TxtFtr, *TxtIrs, *TxtP, *TxtK, *TxtSSip, *TxtASip, *TxtC;

    void save();

protected:
    void onLoad() override;

private:
    // Reads every series into its box and remembers what was read.
    void loadNumbers();
    struct Loaded {
        QVariant stored;  // as core::StoredDocumentNumber gave it
        QString shown;    // the box's text after the load
    };
    QMap<QString, Loaded> loaded_;

    // The series letters with their boxes, in screen and save order.
    QList<QPair<QString, ui::NumberField*>> series() const;
};
