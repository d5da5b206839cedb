#include "ResourceImage.h"

void ResourceImage::dump() const {
    dumpAs("Image");
}
