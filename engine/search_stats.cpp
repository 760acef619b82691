/*
 * Holds the one global set of counters, zero at program start.
 */
#include "engine/search_stats.h"

SearchStats g_searchStats;
