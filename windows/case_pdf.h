// SPDX-License-Identifier: MIT
// "Alle &Wertausgaben als PDF..." (command 109): the whole case as one PDF,
// a title page, every output window's report in number order, each from a
// new page, and the pipe run's total; every page numbered.
#pragma once

#include <string>
#include <vector>

class Case_Files;
class Frame_Commands;
class Total_Memory;

// The document's parts for the screen as it is: the title page for the
// case of that name and date, the reports, the total of the rows as the
// memory keeps them.
std::vector<std::string> case_document_parts(const Frame_Commands& frame, const std::string& case_name,
                                             const std::string& date, const Total_Memory& totals);

// Binds 109, enabled while an output window is open. It proposes the case's
// name with ".pdf" in the case's folder (an unsaved case: "Unbenannt.pdf" in
// the folder of the last case).
void register_case_pdf_command(Frame_Commands& frame, const Case_Files& cases, Total_Memory& totals);
