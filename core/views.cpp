#include "core/views.h"

namespace tx {

void BuildView(bool) {}

}  // namespace tx
