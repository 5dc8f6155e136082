/*
 * Writes one fixed data set straight into a test database with raw SQL, without going through any
 * query objects or windows. fill first reads three ids from reference tables already in the
 * database: the lowest and the highest commune id named Łowicz, and the voivodeship of the lower
 * one. It keeps them in public fields. It then builds the insert statements as one list, putting
 * the commune ids into the rows that need a commune, and runs them one by one in list order. Every
 * other key is a literal, so rows are tied together by fixed numbers, and each row the list
 * creates comes before the rows that carry its id.
 */
#pragma once

// A statement of 2012 (rate year 2012) of an entity with water intakes, sewage receivers and
// waste storage sites, written straight into a version-7 database, so that the printouts of the
// water, sewage and waste annexes have something of every kind to print:
// - two communes of one name, Łowicz (urban, `gmM`) and Łowicz (rural, `gmW`);
// - water-law permits 3001 (an authority of 120 characters) and 3002;
// - underground intakes 4001 (two permits, three fee rows, every quality indicator) and 4002 (no
//   permit needed, with a justification; no fee rows), surface intake 4003 (one permit, its fee row
//   computed with the water board's coefficient 1,2 before the board was changed to one of 1,1, a
//   rate of 0,0312);
// - receivers 6001 and 6002 in the urban commune (6001 with code "a" 7001 and its four indicator
//   fees 10, 40, 5 and 3 giving the code fee 43, rain rows, cooling and saline water), 6003 in the
//   rural commune in the Gdańsk water board's area, a lake without a permit;
// - sites 8001 and 8002 at one address in the urban commune and 8003 in the rural one, with waste
//   stored with and without segregation and waste removed; 8001's approval is missing while its
//   permit is there, 8002 has both.
// Statement 5002 is the same entity's statement of 2011 (rate year 2011) with one receiver 6101.

#include "platform/data/Connection.h"
#include "support/TestDatabase.h"

#include <QString>
#include <QStringList>

// Plain aggregate with no constructor: the three fields stay 0 until fill has run, so reading them
// before fill gives 0, not a commune id.
struct WaterWasteFixture {
    // Lowest gm_id among communes named Łowicz. The rows given this id are the ones the opening
    // comment calls urban, so that label holds only if the urban commune has the lower id in the
    // reference data.
    int gmM = 0;
    // Highest gm_id named Łowicz. If the reference data held only one commune of that name, gmM
    // and gmW would be equal and the urban and rural rows would fall into the same commune.
    int gmW = 0;
    // Voivodeship of gmM, reached through its district. fill writes it into none of the inserted
    // rows.
    int wojId = 0;

    // Needs the reference tables to be present already. It reads communes and districts, and it
    // inserts rows that point at ids it never creates, such as rate years 1001 and 1002 and the
    // uw_rzgw_id, osc_ros_id and odpd_sotl_id values.
    void fill(TestDatabase& db) {
        // Taken once and used for every insert in the loop at the end; the lookups before it go
        // through db.scalar instead.
        Connection& cn = db.connection();
        // MIN and MAX over the same name are all that tells the two Łowicz communes apart; no
        // commune kind is checked.
        gmM = db.scalar(QStringLiteral("SELECT MIN(gm_id) FROM gminy WHERE gm_nazwa = 'Łowicz'"));
        gmW = db.scalar(QStringLiteral("SELECT MAX(gm_id) FROM gminy WHERE gm_nazwa = 'Łowicz'"));
        // Joins the commune to its district to reach pow_woj_id. The query uses gmM, so it must
        // run after the line that sets it.
        wojId = db.scalar(
            QStringLiteral("SELECT pow_woj_id FROM powiaty JOIN gminy ON gm_pow_id = pow_id WHERE gm_id = %1")
                .arg(gmM));
        // Turned into text once so each statement can take it through arg and %1. m goes into the
        // entity, intakes 4001 and 4003, receivers 6001, 6002 and 6101, and sites 8001 and 8002.
        const QString m = QString::number(gmM);
        // w goes only into intake 4002, receiver 6003 and site 8003, the rows placed in the rural
        // commune.
        const QString w = QString::number(gmW);
        // Several stored amounts can be traced from the values beside them. In fee row 1 of intake
        // 4001, 0.062 × 1.5 gives the rate 0.093, and 10000.5 × 0.093 = 930.0465, stored as
        // 930.05. In row 3, 0.0416 × 0.5 = 0.0208 and 1000 × 0.0208 = 20.80. Row 4 of intake 4003
        // uses the second coefficient, 1.2: 0.0312 × 1.2 = 0.03744 and 2500 × 0.03744 = 93.60,
        // which is also its uw_kwota. Receiver 6001 has cooling water 120.5 × 0.62 = 74.71 and
        // saline water 2000 × 0.046 = 92.00. Waste row 4 is 100 × 18.00 = 1800.00.
        const QStringList sql = {
            QStringLiteral("INSERT INTO podmioty (pdm_id, pdm_gm_id, pdm_nazwa, pdm_adres, pdm_regon, "
                           "pdm_telefon_faks, pdm_f_aktualny) VALUES (2001, %1, 'Zakład Wodociągów i "
                           "Kanalizacji „Łowicz” Sp. z o.o.', '99-400 Łowicz, ul. Wodna 5', '750148262', "
                           "'46 837 12 34', 1)")
                .arg(m),
            QStringLiteral("INSERT INTO zestawienia (z_id, z_rok_id, z_pr_id, z_pdm_id, z_stz_id, z_dt_utw, "
                           "z_rok_st_opl_id) VALUES (5001, 1002, 100, 2001, 100, CURRENT_DATE, 1002)"),
            QStringLiteral("INSERT INTO zestawienia (z_id, z_rok_id, z_pr_id, z_pdm_id, z_stz_id, z_dt_utw, "
                           "z_rok_st_opl_id) VALUES (5002, 1001, 101, 2001, 100, CURRENT_DATE, 1001)"),
            QStringLiteral(
                "INSERT INTO pozwolenia_wp (pwp_id, pwp_pdm_id, pwp_numer, pwp_data_wyd, pwp_organ_wyd, "
                "pwp_term_obow_0, pwp_term_obow_1) VALUES (3001, 2001, 'ROŚ.6223.12.2010', '2010-03-15', "
                "'Starosta Powiatowy w Łowiczu z upoważnienia Zarządu Powiatu Łowickiego - Wydział Ochrony "
                "Środowiska, Rolnictwa i Leśnictwa', "
                "'2010-04-01', '2020-03-31')"),
            QStringLiteral(
                "INSERT INTO pozwolenia_wp (pwp_id, pwp_pdm_id, pwp_numer, pwp_data_wyd, pwp_organ_wyd, "
                "pwp_term_obow_0, pwp_term_obow_1) VALUES (3002, 2001, 'OŚ-II.6341.7.2011', '2011-06-01', "
                "'Marszałek Województwa Łódzkiego', '2011-07-01', '2021-06-30')"),
            // Intakes.
            QStringLiteral(
                "INSERT INTO ujecia_wody (uw_id, uw_z_id, uw_tuw_id, uw_nazwa, uw_adres, uw_gm_id, "
                "uw_rzgw_id, "
                "uw_spw_id, uw_1_pwp_id, uw_2_pwp_id, uw_pbrw_razem, uw_pbrw_scieki, uw_pbrw_w_zakupiona, "
                "uw_pbrw_sp_z_og_pbr, uw_pbrw_inny, uw_kwota, uw_j_bzt5_st, uw_j_bzt5_il, uw_j_wanad_st, "
                "uw_j_wanad_il, uw_j_pozostale_st, uw_j_pozostale_il) VALUES (4001, 5001, 100, 'Studnia "
                "S-1', "
                "'ul. Wodna 5', %1, 105, 102, 3001, 3002, 12500.5, 11000.25, 0, 1500.125, 0, 1025.13, 2.5, "
                "27.501, 0.012, 0.132, 0.3, 3.301)")
                .arg(m),
            QStringLiteral(
                "INSERT INTO ujecia_wody (uw_id, uw_z_id, uw_tuw_id, uw_nazwa, uw_adres, uw_gm_id, "
                "uw_rzgw_id, uw_spw_id, uw_pwp_uzasad, uw_pbrw_razem, uw_kwota) VALUES (4002, 5001, "
                "100, 'Studnia S-2', 'ul. Polna 1', %1, 105, 103, 'pobór do 5 m3 na dobę', 0, 0)")
                .arg(w),
            QStringLiteral(
                "INSERT INTO ujecia_wody (uw_id, uw_z_id, uw_tuw_id, uw_rdzuwpw_id, uw_nazwa, uw_adres, "
                "uw_gm_id, uw_rzgw_id, uw_spw_id, uw_1_pwp_id, uw_pbrw_razem, uw_kwota) VALUES (4003, "
                "5001, 101, 100, 'Ujęcie rzeczne Bzura', 'Bzura km 41,2', %1, 103, 101, 3001, 2500, "
                "93.60)")
                .arg(m),
            QStringLiteral(
                "INSERT INTO oplaty_pw (opw_id, opw_uw_id, opw_nazwa, opw_ilosc, opw_wsp_rozn, "
                "opw_wsp_rozn_rzgw, opw_jedn_stawka_opl, opw_stawka_oplaty, opw_kwota) VALUES (1, 4001, "
                "'kod a', 10000.5, 1.5, NULL, 0.062, 0.093, 930.05)"),
            QStringLiteral(
                "INSERT INTO oplaty_pw (opw_id, opw_uw_id, opw_nazwa, opw_ilosc, opw_wsp_rozn, "
                "opw_wsp_rozn_rzgw, opw_jedn_stawka_opl, opw_stawka_oplaty, opw_kwota) VALUES (2, 4001, "
                "'kod b', 1500, 1, NULL, 0.062, 0.062, 93.00)"),
            QStringLiteral(
                "INSERT INTO oplaty_pw (opw_id, opw_uw_id, opw_nazwa, opw_ilosc, opw_wsp_rozn, "
                "opw_wsp_rozn_rzgw, opw_jedn_stawka_opl, opw_stawka_oplaty, opw_kwota) VALUES (3, 4001, "
                "'kod c', 1000, 0.5, NULL, 0.0416, 0.0208, 20.80)"),
            QStringLiteral(
                "INSERT INTO oplaty_pw (opw_id, opw_uw_id, opw_nazwa, opw_ilosc, opw_wsp_rozn, "
                "opw_wsp_rozn_rzgw, opw_jedn_stawka_opl, opw_stawka_oplaty, opw_kwota) VALUES (4, 4003, "
                "'kod a', 2500, 1, 1.2, 0.0312, 0.03744, 93.60)"),
            // Receivers, 6001 with a code and its indicator fees, rain rows.
            QStringLiteral(
                "INSERT INTO odbiorniki_sc (osc_id, osc_z_id, osc_nazwa, osc_adres, osc_gm_id, osc_ros_id, "
                "osc_rzgw_id, osc_spwsc_id, osc_pwp_id, osc_kwota, osc_chl_ilosc, osc_chl_temp_sc, "
                "osc_chl_temp_odb, osc_chl_jedn_st_opl, osc_chl_oplata, osc_chls_ilosc, osc_chls_stezenie, "
                "osc_chls_jedn_st_opl, osc_chls_oplata) VALUES (6001, 5001, 'Bzura', 'Bzura km 40,5', %1, "
                "100, "
                "105, 100, 3001, 1234.25, 120.5, 30.5, 18.2, 0.62, 74.71, 2000, 650, 0.046, 92.00)")
                .arg(m),
            QStringLiteral("INSERT INTO odbiorniki_sc (osc_id, osc_z_id, osc_nazwa, osc_adres, osc_gm_id, "
                           "osc_ros_id, osc_rzgw_id, osc_spwsc_id, osc_kwota, osc_chl_ilosc, osc_chl_oplata, "
                           "osc_chls_ilosc, osc_chls_stezenie, osc_chls_jedn_st_opl, osc_chls_oplata) VALUES "
                           "(6002, 5001, 'Rów melioracyjny R-3', 'Aleja Sienkiewicza 12', %1, 102, 105, 102, "
                           "0, 0, 0, 0, 0, 0, 0)")
                .arg(m),
            QStringLiteral(
                "INSERT INTO odbiorniki_sc (osc_id, osc_z_id, osc_nazwa, osc_adres, osc_gm_id, "
                "osc_ros_id, osc_rzgw_id, osc_spwsc_id, osc_kwota, osc_chl_ilosc, osc_chl_temp_sc, "
                "osc_chl_temp_odb, osc_chl_jedn_st_opl, osc_chl_oplata, osc_chls_ilosc, "
                "osc_chls_stezenie, osc_chls_jedn_st_opl, osc_chls_oplata) VALUES (6003, 5001, "
                "'Jezioro Okręt', 'Zduny 7', %1, 101, 100, 101, 1400.40, 10, 36, 20, 3.88, 77.60, "
                "10000, 800, 0.013, 1300.00)")
                .arg(w),
            QStringLiteral(
                "INSERT INTO kody_ta (kta_id, kta_osc_id, kta_kod, kta_ilosc, kta_kwota) VALUES (7001, "
                "6001, 'a', 12500.75, 43.00)"),
            QStringLiteral(
                "INSERT INTO oplaty_za_wsk_ta (owta_id, owta_kta_id, owta_wtasc_id, owta_zawartosc, "
                "owta_il_subst_brt, owta_il_subst_w_pw, owta_il_subst_nt, owta_stawka_jedn, "
                "owta_wsp_rozn, owta_stawka, owta_kwota) VALUES (1, 7001, 100, 25, 312.51875, 0, "
                "312.51875, 3.92, 0.00816, 0.032, 10.00)"),
            QStringLiteral(
                "INSERT INTO oplaty_za_wsk_ta (owta_id, owta_kta_id, owta_wtasc_id, owta_zawartosc, "
                "owta_il_subst_brt, owta_il_subst_w_pw, owta_il_subst_nt, owta_stawka_jedn, "
                "owta_wsp_rozn, owta_stawka, owta_kwota) VALUES (2, 7001, 101, 125, 1562.59, 0, "
                "1562.59, 1.4, 0.0183, 0.0256, 40.00)"),
            QStringLiteral(
                "INSERT INTO oplaty_za_wsk_ta (owta_id, owta_kta_id, owta_wtasc_id, owta_zawartosc, "
                "owta_il_subst_brt, owta_il_subst_w_pw, owta_il_subst_nt, owta_stawka_jedn, "
                "owta_wsp_rozn, owta_stawka, owta_kwota) VALUES (3, 7001, 102, 35, 437.53, 0, 437.53, "
                "0.5, 0.0229, 0.011, 5.00)"),
            QStringLiteral(
                "INSERT INTO oplaty_za_wsk_ta (owta_id, owta_kta_id, owta_wtasc_id, owta_zawartosc, "
                "owta_il_subst_brt, owta_il_subst_w_pw, owta_il_subst_nt, owta_stawka_jedn, "
                "owta_wsp_rozn, owta_stawka, owta_kwota) VALUES (4, 7001, 104, 0.02, 0.25, 0, 0.25, "
                "12, 1, 12, 3.00)"),
            QStringLiteral(
                "INSERT INTO oplaty_opady_roztopy (oor_id, oor_osc_id, oor_sotd_id, oor_powierzchnia, "
                "oor_jedn_st_opl, oor_oplata) VALUES (1, 6001, 107, 12000, 0.052, 312.00)"),
            QStringLiteral(
                "INSERT INTO oplaty_opady_roztopy (oor_id, oor_osc_id, oor_sotd_id, oor_powierzchnia, "
                "oor_jedn_st_opl, oor_oplata) VALUES (2, 6001, 105, 5400.5, 0.27, 729.07)"),
            QStringLiteral(
                "INSERT INTO odbiorniki_sc (osc_id, osc_z_id, osc_nazwa, osc_adres, osc_gm_id, "
                "osc_ros_id, osc_rzgw_id, osc_spwsc_id, osc_kwota, osc_chl_ilosc, osc_chl_temp_sc, "
                "osc_chl_jedn_st_opl, osc_chl_oplata, osc_chls_ilosc, osc_chls_stezenie, "
                "osc_chls_jedn_st_opl, osc_chls_oplata) VALUES (6101, 5002, 'Bzura', 'Bzura km "
                "40,5', %1, 100, 105, 100, 0, 100, 33, 1.22, 122.00, 1000, 600, 0.045, 45.00)")
                .arg(m),
            // Storage sites and their waste.
            QStringLiteral(
                "INSERT INTO decyzje_odpd (dcodpd_id, dcodpd_pdm_id, dcodpd_rdodpd_id, dcodpd_numer, "
                "dcodpd_data_wyd, dcodpd_organ_wyd, dcodpd_term_obow_0, dcodpd_term_obow_1) VALUES "
                "(9001, 2001, 100, 'RŚ.7647-1/09', '2009-05-20', 'Marszałek Województwa Łódzkiego', "
                "'2009-06-01', '2019-05-31')"),
            QStringLiteral(
                "INSERT INTO decyzje_odpd (dcodpd_id, dcodpd_pdm_id, dcodpd_rdodpd_id, dcodpd_numer, "
                "dcodpd_data_wyd, dcodpd_organ_wyd, dcodpd_term_obow_0, dcodpd_term_obow_1) VALUES "
                "(9002, 2001, 101, 'OŚ.7660-4/10', '2010-02-10', 'Starosta Łowicki', '2010-03-01', "
                "'2020-02-28')"),
            QStringLiteral(
                "INSERT INTO skladowiska_odpd (skod_id, skod_z_id, skod_gm_id, skod_adres, "
                "skod_wrodpd_id, skod_sdcodpd_decyzja_id, skod_dcodpd_decyzja_id, "
                "skod_sdcodpd_zezwolenie_id, skod_dcodpd_zezwolenie_id, skod_oplata) VALUES (8001, "
                "5001, %1, 'ul. Składowa 1', 101, 101, 9001, 100, 9002, 0)")
                .arg(m),
            QStringLiteral(
                "INSERT INTO skladowiska_odpd (skod_id, skod_z_id, skod_gm_id, skod_adres, "
                "skod_wrodpd_id, skod_sdcodpd_decyzja_id, skod_dcodpd_decyzja_id, "
                "skod_sdcodpd_zezwolenie_id, skod_dcodpd_zezwolenie_id, skod_oplata) VALUES (8002, "
                "5001, %1, 'ul. Składowa 1', 100, 100, 9001, 100, 9002, 0)")
                .arg(m),
            QStringLiteral(
                "INSERT INTO skladowiska_odpd (skod_id, skod_z_id, skod_gm_id, skod_adres, "
                "skod_wrodpd_id, skod_sdcodpd_decyzja_id, skod_sdcodpd_zezwolenie_id, skod_oplata) "
                "VALUES (8003, 5001, %1, 'Bocheń 14', 100, 102, 102, 0)")
                .arg(w),
            QStringLiteral(
                "INSERT INTO odpady (odpd_id, odpd_skod_id, odpd_tsodpd_id, odpd_sotl_id, odpd_masa, "
                "odpd_stan_uwodnienia, odpd_wsp_rozn, odpd_liczba_dob, odpd_jedn_st_opl, odpd_oplata) "
                "VALUES (1, 8001, 100, 1202, 1250.125, 12.5, 0.05, 30, 18.00, 33751.25)"),
            QStringLiteral(
                "INSERT INTO odpady (odpd_id, odpd_skod_id, odpd_tsodpd_id, odpd_sotl_id, odpd_masa, "
                "odpd_stan_uwodnienia, odpd_wsp_rozn, odpd_liczba_dob, odpd_jedn_st_opl, odpd_oplata) "
                "VALUES (2, 8001, 100, 1203, 10.5, 0, 0.05, 30, 11.61, 182.86)"),
            QStringLiteral(
                "INSERT INTO odpady (odpd_id, odpd_skod_id, odpd_tsodpd_id, odpd_sotl_id, odpd_masa, "
                "odpd_stan_uwodnienia, odpd_wsp_rozn, odpd_liczba_dob, odpd_jedn_st_opl, odpd_oplata) "
                "VALUES (3, 8001, 101, 1204, 3, 0, 0.05, 30, 11.61, 52.25)"),
            QStringLiteral(
                "INSERT INTO odpady (odpd_id, odpd_skod_id, odpd_tsodpd_id, odpd_sotl_id, odpd_masa, "
                "odpd_stan_uwodnienia, odpd_wsp_rozn, odpd_liczba_dob, odpd_jedn_st_opl, odpd_oplata) "
                "VALUES (4, 8002, 100, 1202, 100, 0, 0, 0, 18.00, 1800.00)"),
            QStringLiteral(
                "INSERT INTO odpady (odpd_id, odpd_skod_id, odpd_tsodpd_id, odpd_sotl_id, odpd_masa, "
                "odpd_stan_uwodnienia, odpd_wsp_rozn, odpd_liczba_dob, odpd_jedn_st_opl, odpd_oplata) "
                "VALUES (5, 8003, 100, 1203, 2, 0, 0, 0, 11.61, 23.22)"),
            QStringLiteral("INSERT INTO odpady_wydobyte (odpdw_id, odpdw_skod_id, odpdw_sotl_id, "
                           "odpdw_masa_zesklad, odpdw_masa_wydob) VALUES (1, 8002, 1203, 1500.255, 120.5)"),
        };
        // Each statement runs on its own, in list order. This code opens no transaction and does
        // no rollback, so statements ahead of one that fails have already been executed, and
        // moving a row above the row it refers to changes the order the database receives them.
        for (const QString& statement : sql)
            cn.execute(statement);
    }
};
