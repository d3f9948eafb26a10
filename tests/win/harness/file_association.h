#pragma once
// An association, in the private prefix, for an extension only the tests
// use (".kstest"): its open command is the recorder, which writes down the
// path it got. Removed again when this ends.
class TestFileAssociation {
 public:
  TestFileAssociation();
  TestFileAssociation(const TestFileAssociation&) = delete;
  TestFileAssociation& operator=(const TestFileAssociation&) = delete;
  ~TestFileAssociation();
};
