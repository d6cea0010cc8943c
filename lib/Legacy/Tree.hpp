// A small owning tree: every node holds its data by value and owns its children.
#pragma once

#include <Legacy/Array.hpp>

template<typename T>
class TTreeNode
{
public:
	typedef TPtrArray< TTreeNode<T> > CChildren;

	TTreeNode()
		: m_oData(), m_pParent(nullptr)
	{ }

	explicit TTreeNode(const T& oData)
		: m_oData(oData), m_pParent(nullptr)
	{ }

	//! Deletes the whole subtree before the node's own members go.
	virtual ~TTreeNode()
	{
		m_aoChildren.DeleteAll();
	}

	T& Data()								{ return m_oData; }
	const T& Data() const					{ return m_oData; }

	//! The child nodes, in the order they were added.
	CChildren& Children()					{ return m_aoChildren; }
	const CChildren& Children() const		{ return m_aoChildren; }

	//! The parent node, or null for a root.
	TTreeNode* Parent() const				{ return m_pParent; }

	//! Takes ownership of a heap node: sets its parent to this node and appends it.
	void AddChild(TTreeNode* pNode)
	{
		ASSERT(pNode != nullptr);
		ASSERT(pNode != this);
		ASSERT(pNode->m_pParent == nullptr);

		if ( (pNode == nullptr) || (pNode == this) )
			return;

		pNode->m_pParent = this;
		m_aoChildren.Add(pNode);
	}

private:
	T			m_oData;		//!< The node's value.
	CChildren	m_aoChildren;	//!< The child nodes, owned.
	TTreeNode*	m_pParent;		//!< The parent, or null.

	// Nodes own their subtree; copying one is not supported.
	TTreeNode(const TTreeNode&) = delete;
	TTreeNode& operator=(const TTreeNode&) = delete;
};

template<typename T>
class TTree
{
public:
	TTree()
		: m_pRoot(nullptr)
	{ }

	//! Deletes every node.
	virtual ~TTree()
	{
		Clear();
	}

	//! The root node, or null when the tree is empty.
	TTreeNode<T>* Root() const				{ return m_pRoot; }

	//! Takes ownership of a heap node as the root. Precondition: the tree is empty (if it is not,
	//! the old nodes are deleted first).
	void SetRoot(TTreeNode<T>* pNode)
	{
		ASSERT(m_pRoot == nullptr);

		if (pNode == m_pRoot)
			return;

		Clear();
		m_pRoot = pNode;
	}

	//! Deletes the root and with it every node; the tree becomes empty.
	void Clear()
	{
		TTreeNode<T>* pRoot = m_pRoot;

		m_pRoot = nullptr;
		delete pRoot;
	}

private:
	TTreeNode<T>*	m_pRoot;	//!< The root, owned, or null.

	// The tree owns its nodes; copying it is not supported.
	TTree(const TTree&) = delete;
	TTree& operator=(const TTree&) = delete;
};
