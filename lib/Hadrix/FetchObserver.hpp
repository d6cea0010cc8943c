#pragma once
// Watches a query fill its table: told the number of rows after each row, it answers whether the
// fetch goes on. It may be called on the thread that runs the query, which is not the one that
// watches it.

class IFetchObserver
{
public:
	virtual ~IFetchObserver() {}

	// False stops the fetch.
	virtual bool OnRowFetched(int nRows) = 0;
};
