// CCoverJson: a cover document as JSON, for inspection and for comparing with other decoders.
#pragma once

#include <string>

class CKelvoryDoc;

class CCoverJson {
public:
    static std::string Write(const CKelvoryDoc& doc);
};
