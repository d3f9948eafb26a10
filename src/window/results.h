#pragma once
// The result list: one found path a row, in the order they were reported.
#include <windows.h>

#include <string>
#include <vector>

#include "engine/scan/result_sink.h"
#include "window/search_report.h"
#include "window/stop_input.h"

// The rows of the main window's result list. While a search adds rows the
// list does not redraw by itself: redrawing after every row makes a search
// with thousands of results take seconds per thousand. New rows are drawn
// at most every tenth of a second while the search runs, and the list
// repaints once when the sink ends. The stop input asks the search to stop.
class ResultListSink final : public ResultSink {
 public:
  explicit ResultListSink(StopInput& stop) : stop_(stop) {}
  ResultListSink(const ResultListSink&) = delete;
  ResultListSink& operator=(const ResultListSink&) = delete;
  ~ResultListSink();

  void clearResults() override;
  void addResult(const std::wstring& path) override;
  void showProgress() override;
  bool stopRequested() override;
  void searchRefused(const SearchRefusal& refusal) override;
  void patternsSkipped(const std::vector<SkippedPattern>& skipped) override;

  // What the search had to say, to be said once the wait is over.
  const SearchReport& report() const { return report_; }

 private:
  SearchReport report_;
  bool redrawOff_ = false;
  bool undrawnRows_ = false;
  ULONGLONG lastDrawn_ = 0;
  StopInput& stop_;
};

// The selected row's text, or empty text when no row is selected.
std::wstring selectedResultText();

// Every row's text, in list order.
std::vector<std::wstring> allResultTexts();
