/*
 * Starts with a null handle and id 0; the destructor closes nothing.
 */
#include <Tarvix/Thread.hpp>

CThread::CThread()
	: m_hThread(NULL), m_nThreadID(0)
{
}

CThread::~CThread()
{
}
