/*
 * Resets only LC_NUMERIC; the other locale categories stay as set.
 */
#include "platform/numbers.h"

#include <clocale>

namespace platform {

void useCNumbers() { std::setlocale(LC_NUMERIC, "C"); }

}  // namespace platform
