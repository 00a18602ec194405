// SPDX-License-Identifier: MIT
#include "windows/print_outcome.h"

#include <cups/ipp.h>

#include <cstdio>

namespace {

// Turns the ending of a print job into the German message for the user. print_outcome_text picks
// the text by the result and sets the quoted printer name into it; for a refusal it appends the
// sentence that refusal_reason finds for the IPP status. An empty string means there is nothing to
// tell. No state is kept between calls.
std::string quoted(std::string_view name) { return "„" + std::string(name) + "“"; }

// Why the scheduler refused a job, in German.
std::string refusal_reason(int status) {
  // The status travels as a plain int, so print_outcome.h needs no CUPS header; the cast back
  // gives the cases their names. Codes that come to the same for the user share one text.
  switch (static_cast<ipp_status_t>(status)) {
    case IPP_STATUS_ERROR_NOT_ACCEPTING_JOBS: return "Er nimmt zur Zeit keine Druckaufträge an.";
    case IPP_STATUS_ERROR_NOT_FOUND:
    case IPP_STATUS_ERROR_GONE: return "Es gibt ihn nicht mehr.";
    case IPP_STATUS_ERROR_SERVICE_UNAVAILABLE:
    case IPP_STATUS_ERROR_BUSY: return "Der Druckdienst ist zur Zeit nicht bereit.";
    case IPP_STATUS_ERROR_FORBIDDEN:
    case IPP_STATUS_ERROR_NOT_AUTHENTICATED:
    case IPP_STATUS_ERROR_NOT_AUTHORIZED:
    case IPP_STATUS_ERROR_CUPS_AUTHENTICATION_CANCELED: return "Das Drucken auf ihm ist nicht erlaubt.";
    case IPP_STATUS_ERROR_DOCUMENT_FORMAT_NOT_SUPPORTED:
    case IPP_STATUS_ERROR_DOCUMENT_UNPRINTABLE: return "Er kann die Druckseite nicht verarbeiten.";
    default: break;
  }
  // The code, not the scheduler's English text: enough to look it up.
  char code[16];
  // The mask keeps the number to four hex digits, so the text with its end takes 7 of the 16
  // bytes: 1280 gives 0x0500, and -1 gives 0xFFFF.
  std::snprintf(code, sizeof code, "0x%04X", static_cast<unsigned>(status) & 0xFFFFu);
  return std::string("Der Druckdienst lehnt ihn ab (IPP-Status ") + code + ").";
}

}  // namespace

std::string print_outcome_text(const Print_Outcome& outcome, std::string_view printer) {
  // An empty printer still yields the two quotation marks, so the cases below that allow for an
  // unknown name test printer, not name.
  const std::string name = quoted(printer);
  switch (outcome.result) {
    case Print_Result::printed:
    case Print_Result::stopped: return {};
    case Print_Result::paused: return "Der Drucker " + name + " ist angehalten; der Auftrag wartet.";
    case Print_Result::no_printer:
      if (printer.empty()) return No_Printer_Text;
      return "Den Drucker " + name + " gibt es nicht mehr.";
    case Print_Result::no_answer:
      if (printer.empty()) return "Der Druckdienst antwortet nicht.\rDer Bericht wurde nicht gedruckt.";
      return "Der Druckdienst antwortet nicht.\rDer Drucker " + name + " hat den Druckauftrag nicht erhalten.";
    case Print_Result::refused:
      return "Der Drucker " + name + " hat den Druckauftrag nicht angenommen.\r" + refusal_reason(outcome.ipp_status);
    case Print_Result::broken_off:
      return "Die Verbindung zum Druckdienst brach ab, bevor der Drucker " + name +
             " den Druckauftrag ganz erhalten hatte.\rDer Auftrag wurde verworfen; bitte noch einmal drucken.";
    case Print_Result::broken_off_kept:
      return "Die Verbindung zum Druckdienst brach ab, bevor der Drucker " + name +
             " den Druckauftrag ganz erhalten hatte.\rDer Auftrag ließ sich nicht verwerfen; bitte in der "
             "Druckerwarteschlange nachsehen.";
    case Print_Result::unknown:
      return "Der Druckdienst hat auf den Druckauftrag an den Drucker " + name +
             " nicht mehr geantwortet.\rDer Auftrag wurde möglicherweise doch angenommen; bitte in der "
             "Druckerwarteschlange nachsehen.";
    case Print_Result::not_painted:
      return "Die Druckseite für den Drucker " + name + " ließ sich nicht anlegen.\rEs wurde nichts gedruckt.";
  }
  // The switch names every Print_Result and has no default; only a value outside the enum gets
  // here.
  return {};
}
