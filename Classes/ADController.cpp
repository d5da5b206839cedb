#include "ADController.h"

void ADController::showOfferWall() {}
