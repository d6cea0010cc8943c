SELECT id, name, city, joined, vip FROM customers ORDER BY name
