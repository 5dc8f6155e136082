#pragma once

// The 17 quality indicators of withdrawn water, in their order: the column stem `uw_j_<name>_st/_il`
// of an intake and the label shown and printed beside it.
struct WaterIndicator {
    const char* name;
    const char* label;
};

inline constexpr WaterIndicator kWaterIndicators[17] = {
    {"bzt5", "BZT5:"},
    {"chzt_cr", "ChZT-Cr:"},
    {"zawiesina_og", "Zawiesina ogólna:"},
    {"suma_chl_siarcz", "Suma chlorków i siarczanów:"},
    {"fenole_lotne", "Fenole lotne:"},
    {"metale_ciezkie", "Metale ciężkie:"},
    {"arsen", "Arsen:"},
    {"chrom", "Chrom:"},
    {"cynk", "Cynk:"},
    {"kadm", "Kadm:"},
    {"miedz", "Miedź:"},
    {"nikiel", "Nikiel:"},
    {"olow", "Ołów:"},
    {"rtec", "Rtęć:"},
    {"srebro", "Srebro:"},
    {"wanad", "Wanad:"},
    {"pozostale", "Pozostałe:"},
};
