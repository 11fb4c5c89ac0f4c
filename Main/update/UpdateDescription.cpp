// Reading the update description with TinyXML.
#include "update/UpdateDescription.h"

#include <climits>
#include <strings.h>
#include <tinyxml.h>

namespace update {

int LeadingNumber(const char* text) {
    long long value = 0;
    for (const char* p = text; p && *p >= '0' && *p <= '9'; ++p) {
        value = value * 10 + (*p - '0');
        if (value > INT_MAX)
            return INT_MAX;
    }
    return int(value);
}

bool ParseUpdateDescription(const std::string& xml, const std::string& language, UpdateOffer* offer) {
    TiXmlDocument doc;
    doc.Parse(xml.c_str(), nullptr, TIXML_ENCODING_LEGACY);
    const TiXmlElement* root = doc.RootElement();
    if (!root)
        return false;
    for (const TiXmlElement* e = root->FirstChildElement("build"); e; e = e->NextSiblingElement()) {
        const char* lang = e->Attribute("language");
        if (!lang || strcasecmp(lang, language.c_str()) != 0)
            continue;
        if (const TiXmlElement* url = e->FirstChildElement("setupurl"))
            offer->setupUrl = url->GetText() ? url->GetText() : "";
        offer->build = LeadingNumber(e->Attribute("number"));
        const char* date = e->Attribute("date");
        offer->date = date ? date : "";
    }
    return true;
}

} // namespace update
