SELECT c.name, COUNT(*) AS orders, SUM(o.quantity * p.price) AS total
FROM orders o
JOIN customers c ON c.id = o.customer_id
JOIN products p ON p.id = o.product_id
WHERE o.placed >= '${From date}'
GROUP BY c.name
ORDER BY total DESC
