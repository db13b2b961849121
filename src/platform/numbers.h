// Numbers in written files carry a decimal point, whatever language the machine speaks. The
// application object sets every category of the C library's locale from the environment, so on
// a German machine the C library writes 2.5 as "2,5"; libxlsxwriter formats every number of a
// workbook that way (values, column widths, row heights, margins), and a spreadsheet program
// then calls the file damaged. The table engine and Qt's own formatting (QLocale) do not use
// the C library's locale, so the tables and the texts shown are the same either way.
#pragma once

namespace platform {

// Puts the C library's numeric locale back to "C". Called once, right after the application
// object is made and before anything is written.
void useCNumbers();

}  // namespace platform
