// The marketplace's check of its filters when shown.
#include "market/check_filter.h"

void CheckFilter::OnEnable() {
  if (_market) _market->CheckFilter();
}
