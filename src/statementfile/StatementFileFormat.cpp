/*
 * Builds the single description of the statement file: a tree of nodes whose columns map a JSON
 * key to a database field with its kind, its size or digits and scale, a flag set by Computed, a
 * required flag and a byHand flag. Reference columns also point at a dictionary, rate or act
 * lookup. Each node's children link by pointer to nested nodes as arrays or objects. Fill
 * populates every node of a Format, TheFormat builds that Format once in place, and Node::column
 * finds a column of a node by its key.
 */
#include "statementfile/StatementFileFormat.h"

#include "water/WaterIndicators.h"

#include <stdexcept>

namespace StatementFile {

namespace {

// The keys and field names written out in this file are ASCII, which Latin-1 conversion keeps
// unchanged.
QString L(const char* text) {
    return QString::fromLatin1(text);
}

// The Column values run in this order: key, field, kind, size or digits, scale, the flag Computed
// sets, required, the Reference pointer, byHand. A text column is optional unless `required` is
// passed; size 0 is passed for the note and for the root's format key.
Column Text(const char* key, const char* field, int size, bool required = false) {
    return Column{L(key), L(field), Kind::Text, size, 0, false, required, nullptr, false};
}
// Integer has no required parameter, so the root's version column is made required after it is
// built.
Column Integer(const char* key, const char* field) {
    return Column{L(key), L(field), Kind::Integer, 0, 0, false, false, nullptr, false};
}
Column Dec(const char* key, const char* field, int digits, int scale) {
    return Column{L(key), L(field), Kind::Decimal, digits, scale, false, false, nullptr, false};
}
// Same as Dec but with the flag that Dec leaves false. Amount fixes such a column at 18 digits
// with scale 2.
Column Computed(const char* key, const char* field, int digits, int scale) {
    return Column{L(key), L(field), Kind::Decimal, digits, scale, true, false, nullptr, false};
}
Column Amount(const char* key, const char* field) {
    return Computed(key, field, 18, 2);
}
// Dates take `required` explicitly, with no default.
Column Date(const char* key, const char* field, bool required) {
    return Column{L(key), L(field), Kind::Date, 0, 0, false, required, nullptr, false};
}
// Stores the Reference's address, so the Reference must outlive the format; every Reference passed
// here is a namespace-scope constant.
Column Ref(const char* key, const char* field, const Reference& ref, bool required = false) {
    return Column{L(key), L(field), Kind::Reference, 0, 0, false, required, &ref, false};
}
// Takes the column by value and returns the marked copy, so it can wrap any of the builders above.
Column ByHand(Column c) {
    c.byHand = true;
    return c;
}
// The third Child value marks an array; Array passes no required value, so the child's default
// applies.
Child Array(const char* key, const Node& node) {
    return Child{L(key), &node, true};
}
Child Object(const char* key, const Node& node, bool required = false) {
    return Child{L(key), &node, false, required};
}

// Dictionaries named by their code or name.
const Reference kRok{"lata", "rok_id", "rok_nazwa", true, "roku"};
// Each Reference gives the table, its key field, the field that names a row, a flag and the phrase
// naming the value. It may add a scope, the field that scope limits, and a condition.
const Reference kPolrocze{"polrocza", "pr_id", "pr_nazwa", false, "półrocza"};
const Reference kStan{"stan_zestawienia", "stz_id", "stz_nazwa", false, "stanu zestawienia"};
const Reference kGmina{"gminy", "gm_id", "gm_identyfikator", false, "gminy o identyfikatorze TERYT"};
const Reference kWojewodztwo{"wojewodztwa", "woj_id", "woj_identyfikator", false,
                             "województwa o identyfikatorze TERYT"};
const Reference kStatusGp{"statusy_pozwolen_gp", "spwgp_id", "spwgp_nazwa", false, "statusu pozwolenia"};
const Reference kStatusWp{"statusy_pozwolen_wp", "spw_id", "spw_nazwa", false, "statusu pozwolenia"};
const Reference kStatusWpSc{"statusy_pozwolen_wp_sc", "spwsc_id", "spwsc_nazwa", false, "statusu pozwolenia"};
const Reference kTypUjecia{"typ_ujecia_wody", "tuw_id", "tuw_nazwa", false, "typu ujęcia"};
const Reference kRodzajUjecia{"rodzaj_uw_pow", "rdzuwpw_id", "rdzuwpw_nazwa", false, "rodzaju ujęcia"};
const Reference kRzgw{"rzgw", "rzgw_id", "rzgw_nazwa", false, "RZGW"};
const Reference kRodzajOdbiornika{"rdz_odbiornikow_sc", "ros_id", "ros_nazwa", false, "rodzaju odbiornika"};
const Reference kWskaznik{"wskazniki_ta_sc", "wtasc_id", "wtasc_nazwa", false, "wskaźnika"};
const Reference kStatusPrawny{"wsp_rozn_odpd", "wrodpd_id", "wrodpd_nazwa", false,
                              "statusu prawnego składowiska"};
const Reference kStatusDecyzji{"statusy_dec_odpd", "sdcodpd_id", "sdcodpd_nazwa", false, "statusu decyzji"};
// With Scope::None and no scope field, only the condition narrows the rows, to kinds above 100:
// the same range kZezwolenie asks of an act's kind.
const Reference kRodzajDecyzji{"rdz_decyzji_odpd", "rdodpd_id", "rdodpd_nazwa", false,
                               "rodzaju decyzji",  Scope::None, nullptr,        "rdodpd_id > 100"};
const Reference kSilnik{"rodzaje_silnikow", "rds_id", "rds_poz_wydruku", true, "rodzaju silnika"};

// Rate rows of the statement's rate year.
const Reference kSubstancja{"so_tabela_g", "sotg_id",       "sotg_poz_wydr", true,
                            "substancji",  Scope::RateYear, "sotg_rok_id"};
// With Scope::RateYear, the last field (here stb_rok_id) limits the lookup, so a print position
// resolves only among the matching year's rows.
const Reference kStawkaTB{"stawki_tb",       "stb_id",        "stb_poz_wydruku", true,
                          "stawki tabeli B", Scope::RateYear, "stb_rok_id"};
const Reference kStawkaTC{"stawki_tc",       "stc_id",        "stc_nazwa", false,
                          "stawki tabeli C", Scope::RateYear, "stc_rok_id"};
const Reference kRodzajTerenu{"so_tabela_d",    "sotd_id",       "sotd_kod",   false,
                              "rodzaju terenu", Scope::RateYear, "sotd_rok_id"};
const Reference kRodzajOdpadu{"so_tabela_l",     "sotl_id",       "sotl_kod",   false,
                              "odpadu o kodzie", Scope::RateYear, "sotl_rok_id"};

// The entity's acts, by their number.
const Reference kPozwolenieGp{"pozwolenia_gp", "pwgp_id",     "pwgp_numer", false,
                              "pozwolenia",    Scope::Entity, "pwgp_pdm_id"};
// With Scope::Entity, the field holding the entity key limits the search to that entity's acts.
const Reference kPozwolenieWp{"pozwolenia_wp", "pwp_id",    "pwp_numer", false, "pozwolenia wodnoprawnego",
                              Scope::Entity,   "pwp_pdm_id"};
// kDecyzja and kZezwolenie read the same table and key, and their conditions split it: kind 100
// for approvals, any higher kind for permits.
const Reference kDecyzja{
    "decyzje_odpd", "dcodpd_id",     "dcodpd_numer",          false, "decyzji zatwierdzającej",
    Scope::Entity,  "dcodpd_pdm_id", "dcodpd_rdodpd_id = 100"};
const Reference kZezwolenie{"decyzje_odpd", "dcodpd_id",   "dcodpd_numer",  false,
                            "zezwolenia",   Scope::Entity, "dcodpd_pdm_id", "dcodpd_rdodpd_id > 100"};

// Builds the five columns every act node shares from a field prefix: "pwgp" gives pwgp_numer,
// pwgp_data_wyd, pwgp_organ_wyd, pwgp_term_obow_0 and pwgp_term_obow_1. Each QByteArray from f
// lives until the end of the whole assignment, and L copies it into a QString at once. The
// assignment replaces the node's columns, so extra columns must be added after the call.
void PermitColumns(Node& node, const char* prefix) {
    const QString p = L(prefix);
    auto f = [&p](const char* column) { return (p + L(column)).toLatin1(); };
    node.columns = {Text("numer", f("_numer").constData(), 40, true),
                    Date("data_wydania", f("_data_wyd").constData(), true),
                    Text("organ", f("_organ_wyd").constData(), 128, true),
                    Date("obowiazuje_od", f("_term_obow_0").constData(), true),
                    Date("obowiazuje_do", f("_term_obow_1").constData(), true)};
}

void Fill(Format& f) {
    // rok and rok_stawek resolve against the same years dictionary into two different fields; of
    // the header's columns only stan, data and notatka are not required.
    f.header.columns = {Ref("rok", "z_rok_id", kRok, true),
                        Ref("polrocze", "z_pr_id", kPolrocze, true),
                        Ref("rok_stawek", "z_rok_st_opl_id", kRok, true),
                        Ref("stan", "z_stz_id", kStan),
                        Date("data", "z_dt_utw", false),
                        Text("notatka", "z_notatka", 0)};

    PermitColumns(f.permitGp, "pwgp");
    PermitColumns(f.permitWp, "pwp");
    PermitColumns(f.approval, "dcodpd");
    PermitColumns(f.wastePermit, "dcodpd");
    // Approvals and waste permits share the dcodpd prefix and therefore the same fields. Only the
    // waste permit gets the kind column, appended after PermitColumns so the assignment there does
    // not drop it.
    f.wastePermit.columns << Ref("rodzaj", "dcodpd_rdodpd_id", kRodzajDecyzji, true);
    f.entity.columns = {Text("nazwa", "pdm_nazwa", 128, true), Text("adres", "pdm_adres", 64),
                        Text("regon", "pdm_regon", 14), Text("telefon_faks", "pdm_telefon_faks", 40),
                        ByHand(Ref("gmina", "pdm_gm_id", kGmina, true))};
    // Children hold addresses of nodes inside `f`, so they stay valid only while `f` does not
    // move. Fill order does not matter because nodes are linked, not copied.
    f.entity.children = {Array("pozwolenia_powietrze", f.permitGp),
                         Array("pozwolenia_wodnoprawne", f.permitWp), Array("decyzje_skladowisk", f.approval),
                         Array("zezwolenia_odpady", f.wastePermit)};

    // --- air
    f.substance.columns = {ByHand(Ref("kod", "ota_sotg_id", kSubstancja, true)),
                           Dec("skutecznosc", "ota_skut_urz_ochr", 10, 2),
                           Text("wskaznik_emisji", "ota_wsk_emisji", 40),
                           Dec("wielkosc_emisji", "ota_wielkosc_emisji", 12, 2),
                           Computed("stawka_jedn", "ota_jedn_staw_opl", 18, 6),
                           Amount("oplata", "ota_oplata")};
    // Sources nest under an installation and hold their substances, giving three levels under
    // tabela_a: installation, source, substance.
    f.source.columns = {Text("nazwa", "zws_nazwa", 40, true), Amount("oplata", "zws_oplata")};
    f.source.children = {Array("substancje", f.substance)};
    f.fuel.columns = {Text("rodzaj", "chplw_rdz_plw", 40, true), Text("zuzycie", "chplw_zuzycie", 24),
                      Text("wartosc_opalowa", "chplw_wart_opalowa", 24),
                      Dec("zawartosc_popiolu", "chplw_zaw_popiolu", 5, 2),
                      Text("zawartosc_siarki", "chplw_zaw_siarki", 24)};
    f.installation.columns = {Text("rodzaj", "ild_rodzaj", 128, true),
                              Text("adres", "ild_adres", 64, true),
                              ByHand(Ref("gmina", "ild_gm_id", kGmina, true)),
                              Ref("status_pozwolenia", "ild_spwgp_id", kStatusGp),
                              ByHand(Ref("pozwolenie", "ild_pwgp_id", kPozwolenieGp)),
                              Dec("moc_cieplna", "ild_nom_moc_cieplna", 12, 2),
                              Text("urzadzenie_ochronne", "ild_rdz_urz_ochr", 40),
                              Text("zuzycie", "ild_zuzycie", 40),
                              Amount("kwota", "ild_kwota")};
    f.installation.children = {Array("paliwa", f.fuel), Array("zrodla", f.source)};

    // Tables B and C share one shape: a place with an address, a commune and an amount, holding
    // fee rows that each name a rate row of the rate year.
    f.feeB.columns = {ByHand(Ref("poz", "otb_stb_id", kStawkaTB, true)), Dec("ilosc", "otb_illosc", 18, 3),
                      Dec("skutecznosc", "otb_sk_red_emisji", 9, 2),
                      Computed("stawka_jedn", "otb_stawka_jedn", 18, 4), Amount("kwota", "otb_kwota")};
    f.placeB.columns = {Text("adres", "ltb_adres", 64, true), ByHand(Ref("gmina", "ltb_gm_id", kGmina, true)),
                        Amount("kwota", "ltb_kwota")};
    f.placeB.children = {Array("oplaty", f.feeB)};
    f.feeC.columns = {ByHand(Ref("nazwa", "otc_stc_id", kStawkaTC, true)),
                      Integer("liczba_kotlow", "otc_liczba_kotlow"),
                      Dec("zuzycie", "otc_zuzycie_paliwa", 18, 3),
                      Computed("stawka_jedn", "otc_stawka_jedn", 18, 4), Amount("kwota", "otc_kwota")};
    f.placeC.columns = {Text("adres", "ltc_adres", 64, true), ByHand(Ref("gmina", "ltc_gm_id", kGmina, true)),
                        Amount("kwota", "ltc_kwota")};
    f.placeC.children = {Array("oplaty", f.feeC)};
    // Table D has no place level: its fee rows sit directly in the air node's tabela_d array, and
    // the fuel is free text entered by hand.
    f.feeD.columns = {ByHand(Ref("silnik", "ssp_rds_id", kSilnik, true)),
                      ByHand(Text("paliwo", "rps_nazwa", 64, true)),
                      Dec("zuzycie", "otd_zuzycie_paliwa", 18, 3),
                      Computed("stawka_jedn", "otd_stawka_jedn", 18, 3), Amount("kwota", "otd_kwota")};
    f.air.children = {Array("tabela_a", f.installation), Array("tabela_b", f.placeB),
                      Array("tabela_c", f.placeC), Array("tabela_d", f.feeD)};

    // --- water intakes
    for (const WaterIndicator& i : kWaterIndicators) {
        // Each water indicator adds one column under the same key to two nodes. The entered value
        // goes to jakosc from the _st field, and the computed one goes to ilosc_substancji from
        // the _il field: an indicator named abc maps to uw_j_abc_st and uw_j_abc_il. Column order
        // follows kWaterIndicators.
        const QByteArray st = QByteArray("uw_j_") + i.name + "_st";
        const QByteArray il = QByteArray("uw_j_") + i.name + "_il";
        f.quality.columns << Dec(i.name, st.constData(), 18, 5);
        f.substanceQuantity.columns << Computed(i.name, il.constData(), 18, 5);
    }
    // An intake's fee rows are named by text entered by hand, not by a dictionary reference.
    f.intakeFee.columns = {ByHand(Text("nazwa", "opw_nazwa", 64, true)),
                           Dec("ilosc", "opw_ilosc", 18, 3),
                           Dec("wsp_rozn", "opw_wsp_rozn", 18, 5),
                           Computed("wsp_rozn_rzgw", "opw_wsp_rozn_rzgw", 18, 5),
                           Computed("stawka_jedn", "opw_jedn_stawka_opl", 18, 6),
                           Computed("stawka", "opw_stawka_oplaty", 18, 6),
                           Amount("kwota", "opw_kwota")};
    // Both act columns look up water-law permits of the same entity; of the four quantity columns
    // that follow, only razem is computed.
    f.intake.columns = {ByHand(Ref("typ", "uw_tuw_id", kTypUjecia, true)),
                        Text("nazwa", "uw_nazwa", 40, true),
                        Text("adres", "uw_adres", 64, true),
                        ByHand(Ref("gmina", "uw_gm_id", kGmina, true)),
                        Ref("rzgw", "uw_rzgw_id", kRzgw, true),
                        Ref("rodzaj_ujecia", "uw_rdzuwpw_id", kRodzajUjecia),
                        Ref("status_pozwolenia", "uw_spw_id", kStatusWp),
                        ByHand(Ref("pozwolenie_1", "uw_1_pwp_id", kPozwolenieWp)),
                        ByHand(Ref("pozwolenie_2", "uw_2_pwp_id", kPozwolenieWp)),
                        Text("uzasadnienie", "uw_pwp_uzasad", 128),
                        Dec("scieki", "uw_pbrw_scieki", 18, 3),
                        Dec("zakupiona", "uw_pbrw_w_zakupiona", 18, 3),
                        Dec("pobor_ogolny", "uw_pbrw_sp_z_og_pbr", 18, 3),
                        Dec("inny", "uw_pbrw_inny", 18, 3),
                        Computed("razem", "uw_pbrw_razem", 18, 3),
                        Amount("kwota", "uw_kwota")};
    // jakosc and ilosc_substancji are single objects, not arrays; the fee rows form the intake's
    // only array.
    f.intake.children = {Object("jakosc", f.quality), Object("ilosc_substancji", f.substanceQuantity),
                         Array("oplaty", f.intakeFee)};

    // --- sewage receivers
    f.cooling.columns = {
        Dec("temp_wody", "osc_chl_temp_sc", 5, 2), Dec("temp_odbiornika", "osc_chl_temp_odb", 5, 2),
        Dec("ilosc", "osc_chl_ilosc", 12, 4), Computed("stawka_jedn", "osc_chl_jedn_st_opl", 18, 6),
        Amount("oplata", "osc_chl_oplata")};
    f.saline.columns = {Dec("ilosc", "osc_chls_ilosc", 12, 4), Dec("stezenie", "osc_chls_stezenie", 18, 5),
                        Computed("stawka_jedn", "osc_chls_jedn_st_opl", 18, 6),
                        Amount("oplata", "osc_chls_oplata")};
    // Only the content and the quantity in the drawn water are entered; the other quantities,
    // rates and the amount are computed columns.
    f.indicator.columns = {ByHand(Ref("wskaznik", "owta_wtasc_id", kWskaznik, true)),
                           Dec("zawartosc", "owta_zawartosc", 18, 5),
                           Dec("ilosc_w_pobranej", "owta_il_subst_w_pw", 18, 5),
                           Computed("ilosc_brutto", "owta_il_subst_brt", 18, 5),
                           Computed("ilosc_netto", "owta_il_subst_nt", 18, 5),
                           Computed("stawka_jedn", "owta_stawka_jedn", 18, 6),
                           Computed("wsp_rozn", "owta_wsp_rozn", 18, 6),
                           Computed("stawka", "owta_stawka", 18, 6),
                           Amount("kwota", "owta_kwota")};
    // The code is text of at most 4 characters, not a reference; its indicator rows hang beneath
    // it.
    f.code.columns = {Text("kod", "kta_kod", 4, true), Dec("ilosc", "kta_ilosc", 12, 4),
                      Amount("kwota", "kta_kwota")};
    f.code.children = {Array("wskazniki", f.indicator)};
    // Rain areas name a land kind of the rate year by its code.
    f.rain.columns = {ByHand(Ref("kod", "oor_sotd_id", kRodzajTerenu, true)),
                      Dec("powierzchnia", "oor_powierzchnia", 12, 2),
                      Computed("stawka_jedn", "oor_jedn_st_opl", 18, 6), Amount("oplata", "oor_oplata")};
    f.receiver.columns = {Text("nazwa", "osc_nazwa", 40, true),
                          Text("adres", "osc_adres", 64, true),
                          ByHand(Ref("gmina", "osc_gm_id", kGmina, true)),
                          Ref("rodzaj_odbiornika", "osc_ros_id", kRodzajOdbiornika),
                          Ref("rzgw", "osc_rzgw_id", kRzgw, true),
                          Ref("status_pozwolenia", "osc_spwsc_id", kStatusWpSc),
                          ByHand(Ref("pozwolenie", "osc_pwp_id", kPozwolenieWp)),
                          Amount("kwota", "osc_kwota")};
    // The cooling and saline data are single objects of a receiver, while codes and rain areas are
    // arrays.
    f.receiver.children = {Object("chlodnicze", f.cooling), Object("zasolone", f.saline),
                           Array("kody", f.code), Array("opadowe", f.rain)};

    // --- waste storage sites
    f.storedWaste.columns = {ByHand(Ref("kod", "odpd_sotl_id", kRodzajOdpadu, true)),
                             Dec("masa", "odpd_masa", 12, 3),
                             Dec("stan_uwodnienia", "odpd_stan_uwodnienia", 10, 2),
                             Integer("liczba_dob", "odpd_liczba_dob"),
                             Computed("wsp_rozn", "odpd_wsp_rozn", 10, 3),
                             Computed("stawka_jedn", "odpd_jedn_st_opl", 18, 2),
                             Amount("oplata", "odpd_oplata")};
    // A component has no fee column of its own; only its unit rate is computed.
    f.component.columns = {ByHand(Ref("kod", "odpdsk_sotl_id", kRodzajOdpadu, true)),
                           Dec("masa", "odpdsk_masa", 12, 3),
                           Computed("stawka_jedn", "odpdsk_jedn_st_opl", 18, 2)};
    // The mixed-waste node takes a copy of the selective-waste columns as they stand here, so both
    // use the same odpd_ fields; a later change to storedWaste's columns would not reach it.
    f.mixedWaste.columns = f.storedWaste.columns;
    f.mixedWaste.children = {Array("skladniki", f.component)};
    // Removed waste holds only the two masses; none of its columns is computed.
    f.removedWaste.columns = {ByHand(Ref("kod", "odpdw_sotl_id", kRodzajOdpadu, true)),
                              Dec("masa_zeskladowana", "odpdw_masa_zesklad", 12, 3),
                              Dec("masa_wydobyta", "odpdw_masa_wydob", 12, 3)};
    // The decision and the permit each pair a status with an act of the entity. Their act
    // references carry the conditions that split decyzje_odpd by kind.
    f.site.columns = {Text("adres", "skod_adres", 64, true),
                      ByHand(Ref("gmina", "skod_gm_id", kGmina, true)),
                      Ref("status_prawny", "skod_wrodpd_id", kStatusPrawny),
                      Ref("status_decyzji", "skod_sdcodpd_decyzja_id", kStatusDecyzji),
                      ByHand(Ref("decyzja", "skod_dcodpd_decyzja_id", kDecyzja)),
                      Ref("status_zezwolenia", "skod_sdcodpd_zezwolenie_id", kStatusDecyzji),
                      ByHand(Ref("zezwolenie", "skod_dcodpd_zezwolenie_id", kZezwolenie)),
                      Amount("oplata", "skod_oplata")};
    f.site.children = {Array("selektywnie", f.storedWaste), Array("nieselektywnie", f.mixedWaste),
                       Array("wydobyte", f.removedWaste)};

    // --- collective summaries
    f.item.columns = {ByHand(Text("lp", "spzzb_lp_wydr", 16, true)),
                      ByHand(Dec("kwota", "pzzb_wys_oplaty", 18, 2))};
    // Summary items carry a position text and an amount, both entered by hand; the summary's own
    // kwota and oplata_ogolem are computed.
    f.summary.columns = {ByHand(Ref("wojewodztwo", "zzb_woj_id", kWojewodztwo, true)),
                         Amount("kwota", "zzb_kwota"), Amount("oplata_ogolem", "zzb_oplata_og")};
    f.summary.children = {Array("pozycje", f.item)};

    // format and version have an empty field name because they belong to the file, not to a
    // database row.
    f.root.columns = {ByHand(Text("format", "", 0, true)), ByHand(Integer("version", ""))};
    // Integer offers no required parameter, so the version column, the last one just added, is
    // marked here.
    f.root.columns.last().required = true;
    // Only zestawienie and podmiot are passed as required.
    f.root.children = {Object("zestawienie", f.header, true),
                       Object("podmiot", f.entity, true),
                       Object("powietrze", f.air),
                       Array("ujecia_wody", f.intake),
                       Array("odbiorniki_sciekow", f.receiver),
                       Array("skladowiska_odpadow", f.site),
                       Array("zestawienia_zbiorcze", f.summary)};
}

} // namespace

// A linear search that returns the first column with the key. A key the node lacks throws
// std::logic_error with the key in its message.
const Column& Node::column(const QString& key) const {
    for (const Column& c : columns)
        if (c.key == key)
            return c;
    throw std::logic_error("statement file: no column " + key.toStdString());
}

// The function-local static is built on the first call, with initialisation thread-safe since
// C++11. Fill runs inside Built's constructor on the static's own storage, so every Child pointer
// points into the Format returned here. The reference stays valid for the rest of the program.
const Format& TheFormat() {
    // Children point at nodes of the one instance, so it is filled in place, once.
    struct Built {
        Format format;
        Built() { Fill(format); }
    };
    static const Built built;
    return built.format;
}

// Returns the very object the format's gmina columns were built with, so its address equals the
// Reference pointer stored in each of those columns.
const Reference& CommuneRef() {
    return kGmina;
}

} // namespace StatementFile
