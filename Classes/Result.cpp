/*
 * Classifies a result by its code's hundreds; 404 gives 4, which matches no predicate.
 */
#include "Result.h"

int Result::getType() const {
    return static_cast<int>(getCode() / 100.0);
}

bool Result::isOK() const {
    return getType() == 1;
}

bool Result::isWarn() const {
    return getType() == 5;
}

bool Result::isError() const {
    return getType() == 9;
}
