#include "analysis/kwic.h"
