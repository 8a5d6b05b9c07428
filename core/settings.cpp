#include "core/settings.h"

namespace tx {

TCoreSettings Settings;

}  // namespace tx
