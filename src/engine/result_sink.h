#pragma once
// Where a search puts its rows: the window's result list, or a test's vector.
#include <string>

class ResultSink {
 public:
  // Empties the rows; called before the listing starts.
  virtual void clearResults() = 0;
  // Appends one found path as the new last row.
  virtual void addResult(const std::string& path) = 0;

 protected:
  ~ResultSink() = default;
};
