/*
 * Keeps each string as a separate heap object and stores the pointers in a vector. Adding or
 * inserting moves only pointers, so a reference to an element stays valid until that element is
 * deleted or the array is assigned to or destroyed. Each pointer in the vector is owned by exactly
 * one array.
 */
#include <Tarvix/StrArray.hpp>
#include <Core/Debug.hpp>
#include <memory>

CStrArray::CStrArray()
{
}

CStrArray::CStrArray(const CStrArray& oArray)
{
	operator=(oArray);
}

CStrArray::CStrArray(CStrArray&& oArray) noexcept
	: m_vpStrings(std::move(oArray.m_vpStrings))
{
	oArray.m_vpStrings.clear();
}

CStrArray::~CStrArray()
{
	DeleteAll();
}

CStrArray& CStrArray::operator=(const CStrArray& oArray)
{
	if (&oArray == this)
		return *this;

	// Copy everything first, so a failure leaves this array as it was.
	std::vector<CString*> vpCopies;

	try
	{
		vpCopies.reserve(oArray.m_vpStrings.size());

		for (const CString* pString : oArray.m_vpStrings)
		{
			// The unique_ptr owns the copy until push_back() has succeeded; after release() the
			// vector's cleanup loop is responsible for it.
			std::unique_ptr<CString> pCopy(new CString(*pString));
			vpCopies.push_back(pCopy.get());
			pCopy.release();
		}
	}
	catch (...)
	{
		for (CString* pCopy : vpCopies)
			delete pCopy;

		throw;
	}

	DeleteAll();
	m_vpStrings.swap(vpCopies);

	return *this;
}

CStrArray& CStrArray::operator=(CStrArray&& oArray) noexcept
{
	if (&oArray != this)
	{
		DeleteAll();
		// The vector is empty after DeleteAll(), so the swap leaves the source array empty.
		m_vpStrings.swap(oArray.m_vpStrings);
	}

	return *this;
}

size_t CStrArray::Size() const
{
	return m_vpStrings.size();
}

CString& CStrArray::operator[](size_t nIndex)
{
	ASSERT(nIndex < m_vpStrings.size());

	return *m_vpStrings[nIndex];
}

const CString& CStrArray::operator[](size_t nIndex) const
{
	ASSERT(nIndex < m_vpStrings.size());

	return *m_vpStrings[nIndex];
}

CString& CStrArray::operator[](int nIndex)
{
	ASSERT(nIndex >= 0);

	return operator[](static_cast<size_t>(nIndex));
}

const CString& CStrArray::operator[](int nIndex) const
{
	ASSERT(nIndex >= 0);

	return operator[](static_cast<size_t>(nIndex));
}

size_t CStrArray::Add(const CString& strString)
{
	std::unique_ptr<CString> pString(new CString(strString));

	m_vpStrings.push_back(pString.get());
	pString.release();

	return m_vpStrings.size() - 1;
}

void CStrArray::Insert(size_t nIndex, const CString& strString)
{
	ASSERT(nIndex <= m_vpStrings.size());

	if (nIndex > m_vpStrings.size())
		nIndex = m_vpStrings.size();

	// The copy is made before the vector changes, so strString may be an element of this array.
	// Inserting at 1 into "a", "c" moves "c" to index 2.
	std::unique_ptr<CString> pString(new CString(strString));

	m_vpStrings.insert(m_vpStrings.begin() + nIndex, pString.get());
	pString.release();
}

void CStrArray::Delete(size_t nIndex)
{
	ASSERT(nIndex < m_vpStrings.size());

	if (nIndex >= m_vpStrings.size())
		return;

	delete m_vpStrings[nIndex];
	m_vpStrings.erase(m_vpStrings.begin() + nIndex);
}

void CStrArray::DeleteAll()
{
	for (CString* pString : m_vpStrings)
		delete pString;

	m_vpStrings.clear();
}

int CStrArray::Find(const tchar* pszString, bool bIgnoreCase) const
{
	ASSERT(pszString != nullptr);

	if (pszString == nullptr)
		return -1;

	for (size_t i = 0; i < m_vpStrings.size(); ++i)
	{
		// The search is linear and stops at the first match, so later duplicates are not reported.
		if (m_vpStrings[i]->Compare(pszString, bIgnoreCase) == 0)
			return static_cast<int>(i);
	}

	return -1;
}
