#include "app/tav2.h"

void TAV2::OpenUtilitsWindow() {}
