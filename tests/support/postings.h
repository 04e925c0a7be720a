#pragma once
// Postings as the windows fill them, for tests of the posting procedures and of
// the windows that post.

namespace testpostings {

// A cash collection of 100 YTL from customer 120-01-0001 into cash 100-01-001,
// document "K15" of 15.03.2009, filled into core::posting().
void fillCollection();

}  // namespace testpostings
