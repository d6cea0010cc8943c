// Growable arrays of fixed-size items.
//
// CArray is the untyped store: items are raw bytes of a size fixed at construction, copied in and
// moved about with memory copies, so no constructor, destructor or assignment of an item type ever
// runs. Only plain values (numbers, enumerations, pointers) may be stored. The capacity grows in
// steps of four items and shrinks only through RemoveAll().
//
// TArray<T> gives typed access, TPtrArray<T> holds pointers and can delete or deep-copy its
// pointees, and TRefArray<T> is a distinct type with the same operations as TPtrArray<T>. None of
// them deletes anything in its destructor: owners call DeleteAll().
//
// Index ranges and other preconditions are checked by ASSERT in diagnostic builds only.
#pragma once

#include <Core/Debug.hpp>

class CArray
{
public:
	//! The comparison function used by Sort(): given the addresses of two items, negative, zero or
	//! positive as for qsort().
	typedef int (__cdecl *PFNCOMPARE)(const void* pItem1, const void* pItem2);

	//! An empty array of items of nItemSize bytes (nItemSize > 0).
	explicit CArray(int nItemSize);

	//! Same size, capacity and item size; the whole allocated block is copied, unused slots included.
	CArray(const CArray& oArray);

	//! Replaces this array with a copy of another, as the copy constructor does.
	CArray& operator=(const CArray& oArray);

	//! Frees the storage. Not virtual.
	~CArray();

	//! Ensures room for at least nItems items; the capacity becomes a multiple of 4.
	virtual void Reserve(int nItems);

	int Size() const			{ return m_nSize; }
	int Capacity() const		{ return m_nAllocSize; }
	int ItemSize() const		{ return m_nItemSize; }

	//! The address of the item at nIndex (0 <= nIndex < Size()).
	void* At(int nIndex) const;

	//! Overwrites the item at nIndex (0 <= nIndex < Size()) with the bytes at pItem.
	void Set(int nIndex, const void* pItem);

	//! Appends the bytes at pItem; returns the index of the new item.
	int Add(const void* pItem);

	//! Inserts the bytes at pItem before nIndex (0 <= nIndex <= Size()).
	void Insert(int nIndex, const void* pItem);

	//! Removes the item at nIndex (0 <= nIndex < Size()); the capacity stays.
	void Delete(int nIndex);

	//! Frees the storage: size and capacity become 0.
	void RemoveAll();

	//! Sorts the items in use with qsort().
	void Sort(PFNCOMPARE pfnCompare);

protected:
	unsigned char*	m_pData;		//!< m_nAllocSize slots of m_nItemSize bytes, or null.
	int				m_nSize;		//!< Items in use.
	int				m_nAllocSize;	//!< Slots allocated.
	int				m_nItemSize;	//!< Bytes per item.
};

//! An array of plain values of type T.
template<typename T>
class TArray : public CArray
{
public:
	//! The typed comparison function used by Sort().
	typedef int (__cdecl *PFNTCOMPARE)(const T* pItem1, const T* pItem2);

	TArray()
		: CArray(sizeof(T))
	{ }

	T& At(int nIndex)							{ return *static_cast<T*>(CArray::At(nIndex)); }
	const T& At(int nIndex) const				{ return *static_cast<const T*>(CArray::At(nIndex)); }

	T& operator[](int nIndex)					{ return At(nIndex); }
	const T& operator[](int nIndex) const		{ return At(nIndex); }

	void Set(int nIndex, const T& oItem)		{ CArray::Set(nIndex, &oItem); }
	int Add(const T& oItem)						{ return CArray::Add(&oItem); }
	void Insert(int nIndex, const T& oItem)		{ CArray::Insert(nIndex, &oItem); }

	using CArray::Sort;
	void Sort(PFNTCOMPARE pfnCompare)			{ CArray::Sort(reinterpret_cast<PFNCOMPARE>(pfnCompare)); }
};

//! An array of pointers to T that can delete its pointees or fill itself with copies of them.
template<typename T>
class TPtrArray : public TArray<T*>
{
public:
	TPtrArray()
	{ }

	//! An empty array followed by DeepCopy() of the source.
	TPtrArray(const TPtrArray& oArray)
		: TArray<T*>()
	{
		DeepCopy(oArray);
	}

	//! Not provided: the copy constructor copies the pointees, a plain assignment would share them.
	//! Derived classes that want either behaviour assign explicitly.
	TPtrArray& operator=(const TPtrArray&) = delete;

	//! Deletes every non-null pointee in index order, then frees the storage.
	void DeleteAll()
	{
		for (int i = 0; i < this->m_nSize; ++i)
		{
			T* pItem = static_cast<T**>(static_cast<void*>(this->m_pData))[i];

			if (pItem != nullptr)
				delete pItem;
		}

		this->RemoveAll();
	}

	//! Appends a new copy of every source item, in order, after the items already held.
	//! The source items must be non-null.
	void DeepCopy(const TPtrArray& oArray)
	{
		ASSERT(&oArray != this);

		const int nCount = oArray.Size();

		this->Reserve(this->Size() + nCount);

		for (int i = 0; i < nCount; ++i)
		{
			const T* pItem = oArray.At(i);

			ASSERT(pItem != nullptr);

			if (pItem != nullptr)
				this->Add(new T(*pItem));
		}
	}
};

//! A distinct type with the operations of TPtrArray<T>.
template<typename T>
class TRefArray : public TPtrArray<T>
{
public:
	TRefArray()
	{ }

	TRefArray(const TRefArray& oArray)
		: TPtrArray<T>(oArray)
	{ }

	TRefArray& operator=(const TRefArray&) = delete;
};
