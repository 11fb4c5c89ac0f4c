// IPictureLoader: loads a picture file for an image object; the model itself decodes nothing.
#pragma once

#include "Picture.h"

#include <memory>
#include <string>

class IPictureLoader {
public:
    virtual ~IPictureLoader() = default;
    // The picture at the UTF-8 path, or null when it cannot be read.
    virtual std::shared_ptr<IPicture> Load(const std::string& path) = 0;
};
