// SPDX-License-Identifier: MIT
#include "windows/print_job.h"

#include <cups/cups.h>

#include <unistd.h>

#include <algorithm>

namespace {

using Clock = std::chrono::steady_clock;

// How often a wait looks at the clock and at the stop flag.
constexpr double Poll_Seconds = 0.1;
constexpr std::size_t Chunk_Bytes = std::size_t{64} * 1024;

// A connection of its own to the scheduler. Each request gets the wait's
// timeout afresh (restart); the stop flag ends any wait at once.
class Scheduler_Connection {
 public:
  explicit Scheduler_Connection(const Print_Wait& wait) : wait_(wait) {
    // A local scheduler's socket that is not there has nobody behind it;
    // connecting would retry until the timeout.
    const char* server = cupsServer();
    if (stopped() || (server[0] == '/' && access(server, F_OK) != 0)) return;
    http_ = httpConnect2(server, ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1,
                         static_cast<int>(wait.timeout.count()), nullptr);
    if (http_) httpSetTimeout(http_, Poll_Seconds, keep_waiting, this);
  }
  ~Scheduler_Connection() {
    if (http_) httpClose(http_);
  }
  Scheduler_Connection(const Scheduler_Connection&) = delete;
  Scheduler_Connection& operator=(const Scheduler_Connection&) = delete;

  http_t* http() const { return http_; }
  bool open() const { return http_ != nullptr; }
  bool stopped() const { return wait_.stop && wait_.stop->load(); }
  // The next request may take the timeout from now.
  http_t* restart() {
    deadline_ = Clock::now() + wait_.timeout;
    return http_;
  }
  // The last request failed on the connection (timeout, reset, closed),
  // not by the scheduler's answer.
  bool lost() const {
    if (httpError(http_) != 0) return true;
    const ipp_status_t status = cupsLastError();
    return status == IPP_STATUS_ERROR_INTERNAL || status == IPP_STATUS_ERROR_SERVICE_UNAVAILABLE;
  }

 private:
  static int keep_waiting(http_t*, void* data) {
    const auto* self = static_cast<const Scheduler_Connection*>(data);
    return !self->stopped() && Clock::now() < self->deadline_ ? 1 : 0;
  }

  Print_Wait wait_;
  http_t* http_ = nullptr;
  Clock::time_point deadline_ = Clock::now();
};

Print_Outcome outcome(Print_Result result, int status = 0) { return {result, status}; }

struct Queue_Name {
  std::string queue, instance;
};

Queue_Name split_name(const std::string& name) {
  const std::size_t slash = name.find('/');
  if (slash == std::string::npos) return {name, {}};
  return {name.substr(0, slash), name.substr(slash + 1)};
}

Print_Paper paper_of(const cups_size_t& size) {
  // cups_size_t counts hundredths of millimetres.
  constexpr double Mm = 0.01;
  return {size.width * Mm, size.length * Mm, size.left * Mm, size.top * Mm, size.right * Mm, size.bottom * Mm};
}

bool queue_stopped(Scheduler_Connection& connection, const std::string& queue) {
  char uri[HTTP_MAX_URI];
  httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", ippPort(), "/printers/%s",
                   queue.c_str());
  ipp_t* request = ippNewRequest(IPP_OP_GET_PRINTER_ATTRIBUTES);
  ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri);
  ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", nullptr, "printer-state");
  ipp_t* response = cupsDoRequest(connection.restart(), request, "/");
  ipp_attribute_t* state = ippFindAttribute(response, "printer-state", IPP_TAG_ENUM);
  const bool stopped = state && ippGetInteger(state, 0) == IPP_PSTATE_STOPPED;
  ippDelete(response);
  return stopped;
}

// Cancels the job on a fresh connection that no stop flag ends. True when
// the scheduler confirmed it.
bool cancel_job(const std::string& queue, int job, std::chrono::milliseconds timeout) {
  Scheduler_Connection connection({timeout, nullptr});
  if (!connection.open()) return false;
  return cupsCancelJob2(connection.restart(), queue.c_str(), job, 0) <= IPP_STATUS_OK_EVENTS_COMPLETE;
}

enum class Document_Sent { whole, not_whole, answered };

// Send-Document with the whole PDF; answered when the scheduler's answer
// came (its status in status).
Document_Sent send_document(Scheduler_Connection& connection, const std::string& queue, int job,
                            const std::string& title, const std::string& pdf, int& status) {
  if (cupsStartDocument(connection.restart(), queue.c_str(), job, title.c_str(), CUPS_FORMAT_PDF, 1) !=
      HTTP_STATUS_CONTINUE)
    return Document_Sent::not_whole;
  for (std::size_t at = 0; at < pdf.size(); at += Chunk_Bytes) {
    const std::size_t length = std::min(Chunk_Bytes, pdf.size() - at);
    if (connection.stopped() ||
        cupsWriteRequestData(connection.restart(), pdf.data() + at, length) != HTTP_STATUS_CONTINUE)
      return Document_Sent::not_whole;
  }
  // The document's last chunk: from here the scheduler may have the job.
  if (connection.stopped() || httpWrite2(connection.restart(), "", 0) < 0) return Document_Sent::not_whole;
  const std::string resource = "/printers/" + queue;
  ipp_t* response = cupsGetResponse(connection.restart(), resource.c_str());
  if (!response) return Document_Sent::whole;
  status = ippGetStatusCode(response);
  ippDelete(response);
  return Document_Sent::answered;
}

}  // namespace

Print_Destination find_print_destination(const std::string& name, const Print_Wait& wait) {
  Print_Destination found;
  found.name = name;
  Scheduler_Connection connection(wait);
  if (connection.stopped()) return {outcome(Print_Result::stopped), name, {}};
  if (!connection.open()) return {outcome(Print_Result::no_answer), name, {}};
  const Queue_Name wanted = split_name(name);
  cups_dest_t* dest = cupsGetNamedDest(connection.restart(), name.empty() ? nullptr : wanted.queue.c_str(),
                                       wanted.instance.empty() ? nullptr : wanted.instance.c_str());
  if (!dest) {
    const Print_Result result = connection.stopped() ? Print_Result::stopped
                                : connection.lost()  ? Print_Result::no_answer
                                                     : Print_Result::no_printer;
    found.outcome = outcome(result);
    return found;
  }
  found.name = dest->instance ? std::string(dest->name) + "/" + dest->instance : std::string(dest->name);
  if (cups_dinfo_t* info = cupsCopyDestInfo(connection.restart(), dest)) {
    // The default by its name: cupsGetDestMediaDefault answers the locale's
    // letter even where the queue's default is A4.
    ipp_attribute_t* media = cupsFindDestDefault(connection.restart(), dest, info, "media");
    const char* media_name = media ? ippGetString(media, 0, nullptr) : nullptr;
    cups_size_t size{};
    if (media_name &&
        cupsGetDestMediaByName(connection.restart(), dest, info, media_name, CUPS_MEDIA_FLAGS_DEFAULT, &size) &&
        size.width > 0 && size.length > 0)
      found.paper = paper_of(size);
    cupsFreeDestInfo(info);
  } else if (connection.stopped() || connection.lost()) {
    found.outcome = outcome(connection.stopped() ? Print_Result::stopped : Print_Result::no_answer);
  }
  cupsFreeDests(1, dest);
  return found;
}

Print_Outcome send_print_job(const std::string& destination, const std::string& pdf, const std::string& title,
                             int copies, const Print_Wait& wait) {
  // An instance prints on its queue.
  const std::string queue = split_name(destination).queue;
  Scheduler_Connection connection(wait);
  if (connection.stopped()) return outcome(Print_Result::stopped);
  if (!connection.open()) return outcome(Print_Result::no_answer);
  cups_option_t* options = nullptr;
  int option_count = 0;
  if (copies > 1) option_count = cupsAddIntegerOption("copies", copies, option_count, &options);
  const int job = cupsCreateJob(connection.restart(), queue.c_str(), title.c_str(), option_count, options);
  cupsFreeOptions(option_count, options);
  if (job <= 0) {
    if (connection.stopped()) return outcome(Print_Result::stopped);
    if (connection.lost()) return outcome(Print_Result::no_answer);
    return outcome(Print_Result::refused, cupsLastError());
  }
  int status = 0;
  const Document_Sent sent = send_document(connection, queue, job, title, pdf, status);
  if (sent == Document_Sent::answered && status <= IPP_STATUS_OK_EVENTS_COMPLETE) {
    return outcome(queue_stopped(connection, queue) ? Print_Result::paused : Print_Result::printed);
  }
  // The document went out whole and only its answer is missing: the job
  // may well print, so it is left alone (cancelling could cut a page short).
  if (sent == Document_Sent::whole && !connection.stopped()) return outcome(Print_Result::unknown);
  // Else the job must not stay as it is: without its whole document or
  // refused, it would wait in the queue for nothing; a stopped one was not
  // wanted.
  const bool cancelled = cancel_job(queue, job, wait.timeout);
  if (connection.stopped()) return outcome(cancelled ? Print_Result::stopped : Print_Result::unknown);
  if (sent == Document_Sent::answered) return outcome(Print_Result::refused, status);
  return outcome(cancelled ? Print_Result::broken_off : Print_Result::broken_off_kept);
}
