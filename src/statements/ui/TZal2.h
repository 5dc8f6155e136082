#pragma once

#include "forms/ui/TbclDlgMD_T1.h"
#include "statements/Zal2Lists.h"

class QAction;
class TdmfZest;

// "Załącznik 2 - Miejsca korzystania ze środowiska ...": the voivodeships of the statement's places
// where gases or dust are emitted, and the places of the current one. Nothing is added, corrected
// or deleted here; the print button prints the head of annex 2 of the current voivodeship.
class TZal2 : public TbclDlgMD_T1 {
    Q_OBJECT
public:
    TZal2(TdmfZest& dm, QWidget* parent = nullptr);

    static void Pokaz(TdmfZest& dm, QWidget* parent);

    Zal2Lists& lists() { return lists_; }
    QAction* actDrukZal2() const { return actDrukZal2_; }
    // The head of annex 2 of the current voivodeship (nothing without one).
    void Drukuj();

private:
    Zal2Lists lists_;
    QAction* actDrukZal2_;
};

// Puts the window behind "Załącznik 2 - Nagłówek" of the statement window.
void RegisterZal2Window();
