// Compiled against one layer alone, including the header named by PROBE_HEADER.
#include PROBE_HEADER
