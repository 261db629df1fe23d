#include "analysis/result_table.h"
