// The language table of the DVD stream labels: two-letter codes and their names, searched in
// table order (the older codes in, iw and ji have entries of their own).
#include "dvd/LanguageNames.h"

#include "dvd/DvdStrings.h"

namespace dvd {
namespace {

constexpr LanguageEntry kLanguages[] = {
    {"aa", 2000, "Afar"},
    {"ab", 2001, "Abjasio"},
    {"af", 2002, "Afrikaans"},
    {"am", 2003, "Amharico"},
    {"ar", 2004, "Árabe"},
    {"as", 2005, "Asamés"},
    {"ay", 2006, "Aymara"},
    {"az", 2007, "Azerbaijani"},
    {"ba", 2008, "Bashkir"},
    {"be", 2009, "Bielorruso"},
    {"bg", 2010, "Búlgaro"},
    {"bh", 2011, "Bihari"},
    {"bi", 2012, "Bislama"},
    {"bn", 2013, "Bengalí"},
    {"bo", 2014, "Tibetano"},
    {"br", 2015, "Bretón"},
    {"ca", 2016, "Catalán"},
    {"co", 2017, "Corso"},
    {"cs", 2018, "Checo"},
    {"cy", 2019, "Galés"},
    {"da", 2020, "Danés"},
    {"de", 2021, "Alemán"},
    {"dz", 2022, "Butanés"},
    {"el", 2023, "Griego"},
    {"en", 2024, "Inglés"},
    {"eo", 2025, "Esperanto"},
    {"es", 2026, "Español"},
    {"et", 2027, "Estonio"},
    {"eu", 2028, "Vasco"},
    {"fa", 2029, "Persa"},
    {"fi", 2030, "Finlandés"},
    {"fj", 2031, "Fiji"},
    {"fo", 2032, "Faroés"},
    {"fr", 2033, "Francés"},
    {"fy", 2034, "Frisón"},
    {"ga", 2035, "Irlandés"},
    {"gd", 2036, "Gaélico escocés"},
    {"gl", 2037, "Gallego"},
    {"gn", 2038, "Guaraní"},
    {"gu", 2039, "Gujarati"},
    {"ha", 2040, "Hausa"},
    {"he", 2041, "Hebreo"},
    {"hi", 2042, "Hindi"},
    {"hr", 2044, "Croata"},
    {"hu", 2045, "Húngaro"},
    {"hy", 2046, "Armenio"},
    {"ia", 2047, "Interlingua"},
    {"id", 2048, "Indonesio"},
    {"ie", 2049, "Interlingue"},
    {"ik", 2050, "Inupiak"},
    {"in", 2051, "Indonesio"},
    {"is", 2052, "Islandés"},
    {"it", 2053, "Italiano"},
    {"iu", 2054, "Inuktitut"},
    {"iw", 2055, "Hebreo"},
    {"ja", 2056, "Japonés"},
    {"ji", 2057, "Yiddish"},
    {"jw", 2058, "Javanés"},
    {"ka", 2059, "Georgiano"},
    {"kk", 2060, "Kazajo"},
    {"kl", 2061, "Groenlandés"},
    {"km", 2062, "Camboyano"},
    {"kn", 2063, "Canarés"},
    {"ko", 2064, "Coreano"},
    {"ks", 2065, "Cachemir"},
    {"ku", 2066, "Kurdo"},
    {"ky", 2067, "Kirgizo"},
    {"la", 2068, "Latín"},
    {"ln", 2069, "Lingala"},
    {"lo", 2070, "Laosiano"},
    {"lt", 2071, "Lituano"},
    {"lv", 2072, "Letón"},
    {"mg", 2073, "Malgache"},
    {"mi", 2074, "Maorí"},
    {"mk", 2075, "Macedonio"},
    {"ml", 2076, "Malabar"},
    {"mn", 2077, "Mongol"},
    {"mo", 2078, "Moldavo"},
    {"mr", 2079, "Maratí"},
    {"ms", 2080, "Malay"},
    {"mt", 2081, "Maltés"},
    {"my", 2082, "Birmano"},
    {"na", 2083, "Nauru"},
    {"ne", 2084, "Nepalí"},
    {"nl", 2085, "Holandés"},
    {"no", 2087, "Noruego"},
    {"oc", 2088, "Occitano"},
    {"om", 2089, "(Afan) Oromo"},
    {"or", 2090, "Oriya"},
    {"pa", 2091, "Panyabi"},
    {"pl", 2092, "Polaco"},
    {"ps", 2093, "Pastún"},
    {"pt", 2094, "Portugués"},
    {"qu", 2095, "Quechua"},
    {"rm", 2096, "Raeto-Romance"},
    {"rn", 2097, "Kirundi"},
    {"ro", 2098, "Rumano"},
    {"ru", 2099, "Ruso"},
    {"rw", 2100, "Kinyarwanda"},
    {"sa", 2101, "Sánscrito"},
    {"sd", 2102, "Sindhi"},
    {"sg", 2103, "Sango"},
    {"sh", 2104, "Serbocroata"},
    {"si", 2105, "Cingalés"},
    {"sk", 2106, "Eslovaco"},
    {"sl", 2107, "Esloveno"},
    {"sm", 2108, "Samoano"},
    {"sn", 2109, "Shona"},
    {"so", 2110, "Somalí"},
    {"sq", 2111, "Albanés"},
    {"sr", 2112, "Serbio"},
    {"ss", 2113, "Suazi"},
    {"st", 2114, "Sesotho"},
    {"su", 2115, "Sundanés"},
    {"sv", 2116, "Sueco"},
    {"sw", 2117, "Suahili"},
    {"ta", 2118, "Tamil"},
    {"te", 2119, "Telugu"},
    {"tg", 2120, "Tayiko"},
    {"th", 2121, "Tailandés"},
    {"ti", 2122, "Tigrinya"},
    {"tk", 2123, "Turcomano"},
    {"tl", 2124, "Tagalo"},
    {"tn", 2125, "Setswana"},
    {"to", 2126, "Tonga"},
    {"tr", 2127, "Turco"},
    {"ts", 2128, "Tsonga"},
    {"tt", 2129, "Tártaro"},
    {"tw", 2130, "Twi"},
    {"ug", 2131, "Uigur"},
    {"uk", 2132, "Ucraniano"},
    {"ur", 2133, "Urdu"},
    {"uz", 2134, "Uzbeko"},
    {"vi", 2135, "Vietnamita"},
    {"vo", 2136, "Volapuk"},
    {"wo", 2137, "Wolof"},
    {"xh", 2138, "Xhosa"},
    {"yi", 2139, "Yiddish"},
    {"yo", 2140, "Yoruba"},
    {"za", 2141, "Zhuang"},
    {"zh", 2142, "Chino"},
    {"zu", 2143, "Zulú"},
};
static_assert(std::size(kLanguages) == 142);

} // namespace

std::span<const LanguageEntry> LanguageTable() { return kLanguages; }

std::uint16_t LanguageCode(const char* twoLetters) {
    return std::uint16_t((std::uint8_t(twoLetters[0]) << 8) | std::uint8_t(twoLetters[1]));
}

std::string GetLanguageName(std::uint16_t code) {
    for (const auto& e : kLanguages)
        if (LanguageCode(e.code) == code)
            return e.text;
    return kStrNoLanguage.text;
}

std::string LanguageCodeText(std::uint16_t code) {
    char a = char(code >> 8), b = char(code & 0xFF);
    auto letter = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); };
    if (!letter(a) || !letter(b))
        return {};
    return std::string{a, b};
}

} // namespace dvd
