#pragma once
// The result list: one found path a row, in the order they were reported.
#include <string>

#include "engine/result_sink.h"

// The rows of the main window's result list. While a search adds rows the
// list does not redraw, and it repaints once when the sink ends: redrawing
// after every row makes a search with thousands of results take seconds per
// thousand.
class ResultListSink final : public ResultSink {
 public:
  ResultListSink() = default;
  ResultListSink(const ResultListSink&) = delete;
  ResultListSink& operator=(const ResultListSink&) = delete;
  ~ResultListSink();

  void clearResults() override;
  void addResult(const std::string& path) override;

 private:
  bool redrawOff_ = false;
};

// The selected row's text, or empty text when no row is selected.
std::string selectedResultText();
