/*
 * Defines one global record, zeroed at start, so row 0.
 */
#include "ui/list_selection.h"

ListSelectionRecord ListSelection;
