#pragma once
// The result list: one found path a row, in the order they were reported.
#include <string>

void clearResults();

// Keeps the result list from redrawing while a search adds its rows, and has
// it repaint once at the end: redrawing after every row makes a search with
// thousands of results take seconds per thousand.
class ResultsBatch {
 public:
  ResultsBatch();
  ResultsBatch(const ResultsBatch&) = delete;
  ResultsBatch& operator=(const ResultsBatch&) = delete;
  ~ResultsBatch();
};

void addResult(const std::string& path);

// The selected row's text, or empty text when no row is selected.
std::string selectedResultText();
