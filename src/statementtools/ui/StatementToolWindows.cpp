/*
 * Opens the window in which a check finding is put right, positions that window's lists on the
 * finding's rows, and registers the two statement tools. A finding's window kind is mapped to a
 * content button, and the window registered for that button is looked up. A zero-delay timer is
 * queued before the window is run, so the positioning happens only when the event loop next turns,
 * after the window has opened and re-read its lists. Positioning moves master lists before their
 * details, and each move runs under RunDataCommand.
 */
#include "statementtools/ui/StatementToolWindows.h"

#include "air/TdmfZestAir.h"
#include "platform/data/Query.h"
#include "platform/ui/DataCommand.h"
#include "statements/TdmfZest.h"
#include "statements/TdmfZestZb.h"
#include "statements/ui/StatementContentWindows.h"
#include "statementtools/ui/TKopiujZestawienie.h"
#include "statementtools/ui/TUwagiZestawienia.h"
#include "waste/TdmfZestOdpady.h"
#include "water/SewageDischarge.h"
#include "water/WaterWithdrawal.h"

#include <QTimer>

#include <initializer_list>

namespace {

// Maps each finding window kind to the content button whose registered window edits it. Waste
// findings all go to the waste Table A button, and both water kinds share one window per kind.
// None gives an empty button name.
QString ButtonOf(FindingWindow window) {
    switch (window) {
    case FindingWindow::TableA:
        return ContentButton::TabelaA;
    case FindingWindow::TableB:
        return ContentButton::TabelaB;
    case FindingWindow::TableC:
        return ContentButton::TabelaC;
    case FindingWindow::TableD:
        return ContentButton::TabelaD;
    case FindingWindow::UndergroundWater:
        return ContentButton::WodaPodziemna;
    case FindingWindow::SurfaceWater:
        return ContentButton::WodaPowierzchniowa;
    case FindingWindow::Sewage:
        return ContentButton::Scieki;
    case FindingWindow::Waste:
        return ContentButton::OdpadyTabelaA;
    case FindingWindow::Summary:
        return ContentButton::ZestZb;
    case FindingWindow::None:
        break;
    }
    return {};
}

// Puts each list, in turn, on the row with the key (lists the window has not opened are left alone;
// a key of 0 leaves the list where it is). A master's move re-reads its details before they move.
void Locate(std::initializer_list<std::tuple<Query*, const char*, int>> steps) {
    // A list is moved only when it is open and in Browse state, so a list being edited or inserted
    // is not pulled off its pending row. Steps run in the order given, so a master is placed
    // before its detail is searched.
    for (const auto& [list, field, key] : steps)
        if (key != 0 && list->isActive() && list->state() == DataSetState::Browse)
            list->locate(QString::fromLatin1(field), key);
}

// Places up to three lists per window kind, master first, from the finding's placeKey, groupKey
// and rowKey. Table A uses all three keys, Table D uses group and row, and the other kinds use
// place and row.
void ShowRows(TdmfZest& dm, const Finding& f) {
    switch (f.window) {
    case FindingWindow::TableA: {
        TdmfZestAir& air = dm.content<TdmfZestAir>();
        Locate({{air.qryInstDz(), "ild_id", f.placeKey},
                {air.qryZrWprSubst(), "zws_id", f.groupKey},
                {air.qryOplTA(), "ota_id", f.rowKey}});
        break;
    }
    case FindingWindow::TableB: {
        TdmfZestAir& air = dm.content<TdmfZestAir>();
        Locate({{air.qryLokTB(), "ltb_id", f.placeKey}, {air.qryOplTB(), "otb_id", f.rowKey}});
        break;
    }
    case FindingWindow::TableC: {
        TdmfZestAir& air = dm.content<TdmfZestAir>();
        Locate({{air.qryLokTC(), "ltc_id", f.placeKey}, {air.qryOplTcAll(), "otc_id", f.rowKey}});
        // The same row key is offered to the combined Table C list and to each of the five
        // per-fuel lists (fuel 0 to 4), one call per list.
        for (int fuel = 0; fuel < 5; ++fuel)
            Locate({{air.qryOplTc(fuel), "otc_id", f.rowKey}});
        break;
    }
    case FindingWindow::TableD: {
        TdmfZestAir& air = dm.content<TdmfZestAir>();
        Locate({{air.qryRdS(), "rds_id", f.groupKey}, {air.qryOplTD(), "otd_id", f.rowKey}});
        break;
    }
    case FindingWindow::UndergroundWater:
    case FindingWindow::SurfaceWater: {
        WaterWithdrawal& ww = dm.content<WaterWithdrawal>();
        // The fee list is the one feeList returns for the module's intake type.
        Locate({{ww.qryUjW(), "uw_id", f.placeKey}, {ww.feeList(ww.typUjecia()), "opw_id", f.rowKey}});
        break;
    }
    case FindingWindow::Sewage: {
        SewageDischarge& sd = dm.content<SewageDischarge>();
        // The receiver is placed first, and then its code row when the finding has a group key.
        Locate({{sd.qryOdbSc(), "osc_id", f.placeKey}, {sd.qryKdTA(), "kta_id", f.groupKey}});
        // A row under a code row is an indicator row; any other, a rain row.
        Locate({{f.groupKey != 0 ? sd.qryOplZaWskTA() : sd.qryOplOR(), f.groupKey != 0 ? "owta_id" : "oor_id",
                 f.rowKey}});
        break;
    }
    case FindingWindow::Waste: {
        TdmfZestOdpady& w = dm.content<TdmfZestOdpady>();
        Locate({{w.qrySklOdpd(), "skod_id", f.placeKey}, {w.qryOdpd(), "odpd_id", f.rowKey}});
        // The row key is also tried in the second waste list, in a call of its own after the site
        // and the first list.
        Locate({{w.qryOdpdNs(), "odpd_id", f.rowKey}});
        break;
    }
    case FindingWindow::Summary: {
        TdmfZestZb& zb = dm.content<TdmfZestZb>();
        Locate({{zb.qryZZb(), "zzb_id", f.placeKey}, {zb.qryZZbPoz(), "pzzb_id", f.rowKey}});
        break;
    }
    case FindingWindow::None:
        break;
    }
}

} // namespace

// The lambda copies the finding, because the caller's reference may be gone when the timer fires.
// With dm as the timer's context, the positioning is dropped if the module is destroyed first.
// True means only that a window was found and run; it does not mean the rows were found.
bool OpenFindingWindow(TdmfZest& dm, const Finding& finding, QWidget* parent) {
    const ContentWindow window = FindContentWindow(ButtonOf(finding.window));
    if (!window)
        return false;
    // The window opens (and may re-read) its lists first; the rows are found once it is shown.
    QTimer::singleShot(0, &dm, [&dm, finding] { RunDataCommand([&] { ShowRows(dm, finding); }); });
    RunDataCommand([&] { window(dm, parent); });
    return true;
}

// Hooks the check window to the Sprawdz content button and the copy dialog to the statement
// register's copy command.
void RegisterStatementToolWindows() {
    RegisterContentWindow(ContentButton::Sprawdz, &TUwagiZestawienia::Pokaz);
    RegisterStatementCopy(&TKopiujZestawienie::Kopiuj);
}
