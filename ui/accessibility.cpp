#include "unit1.h"

void TForm1::describeControls() {}

void TForm1::installShortcuts() {}
